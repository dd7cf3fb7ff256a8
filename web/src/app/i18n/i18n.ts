import i18next, { type i18n as I18n, type Resource } from 'i18next';
import { initReactI18next } from 'react-i18next';
import { applyDocumentLanguage } from './documentLanguage';
import { languageFromCookie } from './cookies';

// Resources are bundled: the shell answers any unknown path with the page itself, so they
// cannot be fetched at run time. One JSON file per language and namespace.
const files = import.meta.glob<{ default: Record<string, string> }>('./locales/*/*.json', { eager: true });

export function bundledResources(): Resource {
  const resources: Resource = {};
  for (const [path, module] of Object.entries(files)) {
    const match = /\.\/locales\/([^/]+)\/([^/]+)\.json$/.exec(path);
    if (!match) continue;
    const [, language, namespace] = match as unknown as [string, string, string];
    resources[language] ??= {};
    resources[language][namespace] = module.default;
  }
  return resources;
}

export function initTranslations(instance: I18n = i18next, cookieText?: string): I18n {
  const language = languageFromCookie(cookieText);
  void instance.use(initReactI18next).init({
    resources: bundledResources(),
    lng: language,
    fallbackLng: 'en',
    ns: ['translation', 'server'],
    defaultNS: 'translation',
    interpolation: { escapeValue: false },
    saveMissing: false,
    react: { useSuspense: false },
    initAsync: false,
  });
  applyDocumentLanguage(language);
  instance.on('languageChanged', (next) => applyDocumentLanguage(next));
  return instance;
}
