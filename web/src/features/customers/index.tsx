import { useState } from 'react';
import { UserSearch } from 'lucide-react';
import { useNavigate } from 'react-router';
import { toast } from 'sonner';
import { EmptyState } from '@/components/EmptyState';
import { ScreenLayout } from '@/components/frame/ScreenLayout';
import { SearchBar } from '@/components/SearchBar';
import { Skeleton } from '@/components/Skeleton';
import { useCartStore } from '@/stores/cart/cartStore';
import { attachableId, type CustomerSummary } from './customerSummary';
import { useCustomerSearch } from './useCustomerSearch';
import '@/components/back-office.css';

function contactLine(customer: CustomerSummary): string {
  return [customer.phone, customer.email].filter((part) => part !== undefined && part !== '').join(' · ');
}

export default function CustomerLookupScreen() {
  const [query, setQuery] = useState('');
  const { results, loading, error } = useCustomerSearch(query);
  const setCustomer = useCartStore((s) => s.setCustomer);
  const navigate = useNavigate();

  const attach = (customer: CustomerSummary) => {
    const id = attachableId(customer.id);
    if (id === null) {
      toast.error('Select a valid customer before attaching it to the order.');
      return;
    }
    const name = customer.name.trim() === '' ? 'Customer' : customer.name.trim();
    setCustomer(id, name);
    toast.success(`Attached ${name} to order`);
    void navigate(-1);
  };

  let body;
  if (loading) body = <Skeleton rows={5} />;
  else if (error !== null) body = <EmptyState title="Search failed" message={error} />;
  else if (query !== '') {
    body = results.length === 0 ? (
      <EmptyState icon={<UserSearch aria-hidden="true" />} title="No matches" />
    ) : (
      <ul className="bo-list bo-plain" aria-label="Customers">
        {results.map((customer) => {
          const contact = contactLine(customer);
          return (
            <li key={customer.id} className="bo-row">
              <div className="bo-row-main">
                <div className="bo-row-title">{customer.name}</div>
                {contact ? <div className="bo-row-sub">{contact}</div> : null}
                {customer.loyaltyPoints !== undefined ? (
                  <div className="bo-row-sub bo-text-amber">{`${customer.loyaltyPoints} loyalty points`}</div>
                ) : null}
              </div>
              <button type="button" className="bo-button bo-primary" aria-label={`Attach ${customer.name}`} onClick={() => attach(customer)}>
                Attach
              </button>
            </li>
          );
        })}
      </ul>
    );
  } else body = <EmptyState icon={<UserSearch aria-hidden="true" />} title="Start typing to search" />;

  return (
    <ScreenLayout title="Customer Lookup">
      <div className="bo bo-narrow customer-lookup">
        <SearchBar value={query} onChange={setQuery} placeholder="Search by name, phone, or email..." />
        {body}
      </div>
    </ScreenLayout>
  );
}
