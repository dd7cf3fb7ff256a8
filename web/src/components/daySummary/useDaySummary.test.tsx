import { act, fireEvent, screen } from '@testing-library/react';
import { useState } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { posApi } from '@/api';
import { eventually } from '@/test/eventually';
import { renderWithQueryClient } from '@/test/renderScreen';
import { useDaySummary } from './useDaySummary';

type Answer = (reply: { ok: true; data: unknown }) => void;

function Probe({ date }: { date: string }) {
  const { summary, loading, error, reload } = useDaySummary(date);
  return (
    <>
      <output aria-label="day">{loading ? 'loading' : `${summary?.date} ${summary?.grossSales} ${error ?? ''}`.trim()}</output>
      <button type="button" onClick={() => void reload()}>Reload</button>
    </>
  );
}

function TwoDays() {
  const [date, setDate] = useState('2026-12-15');
  return (
    <>
      <Probe date={date} />
      <button type="button" onClick={() => setDate('2026-12-16')}>Next day</button>
    </>
  );
}

/** Holds every day's answer until the test gives it. */
function heldAnswers() {
  const answers: Array<{ date: string | undefined; answer: Answer }> = [];
  vi.spyOn(posApi, 'getDaySummary').mockImplementation((date) => new Promise((resolve) => answers.push({ date, answer: resolve })));
  return answers;
}

afterEach(() => vi.restoreAllMocks());

describe('the day summary hook', () => {
  it('shows the day asked for when the day before answers late', async () => {
    const answers = heldAnswers();
    renderWithQueryClient(<TwoDays />);
    fireEvent.click(screen.getByRole('button', { name: 'Next day' }));
    await eventually(() => expect(answers.map((a) => a.date)).toEqual(['2026-12-15', '2026-12-16']));
    await act(async () => answers[1]!.answer({ ok: true, data: { grossSales: 16 } }));
    expect(await screen.findByText('2026-12-16 16')).toBeInTheDocument();
    await act(async () => answers[0]!.answer({ ok: true, data: { grossSales: 15 } }));
    await act(async () => {});
    expect(screen.getByLabelText('day')).toHaveTextContent('2026-12-16 16');
  });

  it('is loading again while a reload is out, and shows what it brings', async () => {
    const answers = heldAnswers();
    renderWithQueryClient(<Probe date="2026-12-16" />);
    await eventually(() => expect(answers).toHaveLength(1));
    await act(async () => answers[0]!.answer({ ok: true, data: { grossSales: 1 } }));
    expect(await screen.findByText('2026-12-16 1')).toBeInTheDocument();
    fireEvent.click(screen.getByRole('button', { name: 'Reload' }));
    expect(await screen.findByText('loading')).toBeInTheDocument();
    await eventually(() => expect(answers).toHaveLength(2));
    await act(async () => answers[1]!.answer({ ok: true, data: { grossSales: 2 } }));
    expect(await screen.findByText('2026-12-16 2')).toBeInTheDocument();
  });

  it("opens on its own answer, not on one another screen still shows", async () => {
    const answers = heldAnswers();
    function Figures() {
      const { summary } = useDaySummary('2026-12-16');
      return <output aria-label="second">{summary ? String(summary.grossSales) : 'none'}</output>;
    }
    function Both() {
      const [second, setSecond] = useState(false);
      return (
        <>
          <Probe date="2026-12-16" />
          <button type="button" onClick={() => setSecond(true)}>Open</button>
          {second && <Figures />}
        </>
      );
    }
    renderWithQueryClient(<Both />);
    await eventually(() => expect(answers).toHaveLength(1));
    await act(async () => answers[0]!.answer({ ok: true, data: { grossSales: 1 } }));
    expect(await screen.findByText('2026-12-16 1')).toBeInTheDocument();
    fireEvent.click(screen.getByRole('button', { name: 'Open' }));
    await eventually(() => expect(answers).toHaveLength(2));
    expect(screen.getByLabelText('second')).toHaveTextContent('none');
    await act(async () => answers[1]!.answer({ ok: true, data: { grossSales: 2 } }));
    await eventually(() => expect(screen.getByLabelText('second')).toHaveTextContent('2'));
  });
});
