import { useNavigate } from 'react-router';
import './routes.css';

export function NotFound() {
  const navigate = useNavigate();
  return (
    <div className="not-found">
      <div className="not-found-code">404</div>
      <p>Page not found</p>
      <button type="button" onClick={() => void navigate('/')}>
        Go home
      </button>
    </div>
  );
}
