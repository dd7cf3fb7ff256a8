import { fireEvent, render, screen } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { AppLogo } from './AppLogo';
import { SearchBar } from './SearchBar';
import { startSpeechRecognition } from './speech';

describe('AppLogo', () => {
  it('is named zorvu, with the suffix when given', () => {
    render(<><AppLogo /><AppLogo suffix="POS" /></>);
    expect(screen.getByRole('img', { name: 'zorvu' })).toBeInTheDocument();
    expect(screen.getByRole('img', { name: 'zorvu POS' })).toBeInTheDocument();
  });
});

describe('SearchBar', () => {
  it('reports each change and submits the current text on Enter', () => {
    const onChange = vi.fn();
    const onSubmit = vi.fn();
    render(<SearchBar value="lat" onChange={onChange} onSubmit={onSubmit} enableVoice={false} />);
    const field = screen.getByPlaceholderText('Search...');
    fireEvent.change(field, { target: { value: 'latte' } });
    expect(onChange).toHaveBeenCalledWith('latte');
    fireEvent.keyDown(field, { key: 'Enter' });
    expect(onSubmit).toHaveBeenCalledWith('lat');
    expect(screen.queryByRole('button', { name: 'Voice search' })).toBeNull();
  });

  it('the voice button does nothing where there is no speech recognition', () => {
    const onChange = vi.fn();
    render(<SearchBar value="" onChange={onChange} />);
    fireEvent.click(screen.getByRole('button', { name: 'Voice search' }));
    expect(onChange).not.toHaveBeenCalled();
  });
});

describe('speech recognition', () => {
  function fakeScope(transcript: string | null) {
    class FakeRecognition {
      lang = '';
      interimResults = true;
      maxAlternatives = 5;
      continuous = true;
      onresult: ((e: unknown) => void) | null = null;
      onerror: (() => void) | null = null;
      onend: (() => void) | null = null;
      start() {
        expect(this.lang).toBe('en-US');
        this.onresult?.({ results: transcript === null ? [] : [[{ transcript }]] });
        this.onend?.();
      }
      stop() {}
    }
    return { webkitSpeechRecognition: FakeRecognition };
  }

  it.each([
    ['two lattes', 'two lattes'],
    [null, ''],
  ])('one final result %j replaces the value with %j and ends once', (transcript, expected) => {
    const onResult = vi.fn();
    const onEnd = vi.fn();
    expect(startSpeechRecognition({ onResult, onEnd }, fakeScope(transcript))).not.toBeNull();
    expect(onResult).toHaveBeenCalledWith(expected);
    expect(onEnd).toHaveBeenCalledTimes(1);
  });
});
