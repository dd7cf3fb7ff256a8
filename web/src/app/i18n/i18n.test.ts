import i18next from 'i18next';
import { describe, expect, it } from 'vitest';
import { languageFromCookie } from './cookies';
import { initTranslations } from './i18n';
import { LANGUAGES } from './languages';

describe('language choice', () => {
  it.each([
    ['', 'en'],
    ['language=', 'en'],
    ['theme=dark; language=ar', 'ar'],
    ['language=zh-CN', 'zh-CN'],
    ['language=pt%2DBR', 'pt-BR'],
  ])('cookie %j gives %s', (cookies, expected) => {
    expect(languageFromCookie(cookies)).toBe(expected);
  });

  it('has 35 languages, four of them right-to-left', () => {
    expect(LANGUAGES).toHaveLength(35);
    expect(LANGUAGES.filter((l) => l.rtl).map((l) => l.code)).toEqual(['ar', 'ur', 'he', 'fa']);
  });

  it('sets lang and dir on the document, and a missing key reads as the key', () => {
    const instance = initTranslations(i18next.createInstance(), 'language=ar');
    expect(document.documentElement.lang).toBe('ar');
    expect(document.documentElement.dir).toBe('rtl');
    expect(instance.t('no.such.key')).toBe('no.such.key');
    void instance.changeLanguage('en');
    expect(document.documentElement.dir).toBe('ltr');
  });
});
