export interface LanguageEntry {
  code: string;
  name: string;
  nativeName: string;
  rtl: boolean;
}

type Row = [code: string, name: string, nativeName: string, rtl?: true];

const ROWS: Row[] = [
  ['en', 'English', 'English'],
  ['fr', 'French', 'Français'],
  ['ar', 'Arabic', 'العربية', true],
  ['es', 'Spanish', 'Español'],
  ['pt', 'Portuguese', 'Português'],
  ['de', 'German', 'Deutsch'],
  ['it', 'Italian', 'Italiano'],
  ['nl', 'Dutch', 'Nederlands'],
  ['tr', 'Turkish', 'Türkçe'],
  ['pl', 'Polish', 'Polski'],
  ['ru', 'Russian', 'Русский'],
  ['uk', 'Ukrainian', 'Українська'],
  ['zh-CN', 'Chinese (Simplified)', '中文（简体）'],
  ['zh-TW', 'Chinese (Traditional)', '中文（繁體）'],
  ['ja', 'Japanese', '日本語'],
  ['ko', 'Korean', '한국어'],
  ['hi', 'Hindi', 'हिन्दी'],
  ['bn', 'Bengali', 'বাংলা'],
  ['ur', 'Urdu', 'اردو', true],
  ['he', 'Hebrew', 'עברית', true],
  ['fa', 'Persian', 'فارسی', true],
  ['id', 'Indonesian', 'Bahasa Indonesia'],
  ['ms', 'Malay', 'Bahasa Melayu'],
  ['vi', 'Vietnamese', 'Tiếng Việt'],
  ['th', 'Thai', 'ภาษาไทย'],
  ['fil', 'Filipino', 'Filipino'],
  ['ro', 'Romanian', 'Română'],
  ['cs', 'Czech', 'Čeština'],
  ['hu', 'Hungarian', 'Magyar'],
  ['sv', 'Swedish', 'Svenska'],
  ['no', 'Norwegian', 'Norsk'],
  ['da', 'Danish', 'Dansk'],
  ['fi', 'Finnish', 'Suomi'],
  ['el', 'Greek', 'Ελληνικά'],
  ['sw', 'Swahili', 'Kiswahili'],
];

export const LANGUAGES: readonly LanguageEntry[] = ROWS.map(([code, name, nativeName, rtl]) => ({
  code,
  name,
  nativeName,
  rtl: rtl === true,
}));

export function isRightToLeft(code: string): boolean {
  return LANGUAGES.some((language) => language.code === code && language.rtl);
}
