import { act, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { ASSISTANT_RETRY_MS, makeLazyAssistant } from '../lazyAssistant';

const parts = {
  posAssistant: {
    Slot: ({ userId }: { userId: number }) => <p>assistant for {userId}</p>,
    Toggle: () => <button type="button">Nuvik</button>,
  },
};

function renderFrame(load: () => Promise<typeof parts>, assistant = makeLazyAssistant(load)) {
  const { Slot, Toggle } = assistant;
  return render(
    <main>
      <Toggle />
      <p>the till</p>
      <Slot userId={7} />
    </main>,
  );
}

const chunkGone = () => Promise.reject(new Error('Unable to preload CSS for /assets/AssistantSlot-x.css'));

afterEach(() => vi.useRealTimers());

describe('the assistant loaded after the first screen', () => {
  it('shows both parts from one load', async () => {
    const load = vi.fn(() => Promise.resolve(parts));
    renderFrame(load);
    expect(await screen.findByText('assistant for 7')).toBeInTheDocument();
    expect(screen.getByRole('button', { name: 'Nuvik' })).toBeInTheDocument();
    expect(load).toHaveBeenCalledTimes(1);
  });

  it('a screen mounted again draws it at once, without waiting on the load again', async () => {
    const load = vi.fn(() => Promise.resolve(parts));
    const assistant = makeLazyAssistant(load);
    const first = renderFrame(load, assistant);
    expect(await screen.findByText('assistant for 7')).toBeInTheDocument();
    first.unmount();
    renderFrame(load, assistant);
    expect(screen.getByText('assistant for 7')).toBeInTheDocument();
    expect(screen.getByRole('button', { name: 'Nuvik' })).toBeInTheDocument();
    expect(load).toHaveBeenCalledTimes(1);
  });

  it('a failed load leaves the till as it is, says nothing, and loads again once the page is back online', async () => {
    const errors = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const load = vi.fn<() => Promise<typeof parts>>(chunkGone).mockImplementationOnce(chunkGone).mockImplementation(() => Promise.resolve(parts));
    renderFrame(load);
    await act(async () => {
      await Promise.resolve();
    });
    expect(screen.getByText('the till')).toBeInTheDocument();
    expect(screen.queryByText('assistant for 7')).toBeNull();
    expect(errors).not.toHaveBeenCalled();
    await act(async () => {
      window.dispatchEvent(new Event('online'));
    });
    expect(await screen.findByText('assistant for 7')).toBeInTheDocument();
    expect(screen.getByRole('button', { name: 'Nuvik' })).toBeInTheDocument();
    expect(screen.getByText('the till')).toBeInTheDocument();
  });

  it('tries again a while later without an online event', async () => {
    vi.useFakeTimers({ shouldAdvanceTime: true });
    const load = vi.fn<() => Promise<typeof parts>>(chunkGone).mockImplementationOnce(chunkGone).mockImplementation(() => Promise.resolve(parts));
    renderFrame(load);
    await act(async () => {
      await Promise.resolve();
    });
    expect(screen.queryByText('assistant for 7')).toBeNull();
    await act(async () => {
      await vi.advanceTimersByTimeAsync(ASSISTANT_RETRY_MS);
    });
    expect(await screen.findByText('assistant for 7')).toBeInTheDocument();
  });
});
