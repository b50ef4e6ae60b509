import china from 'flag-icons/flags/4x3/cn.svg';
import unitedStates from 'flag-icons/flags/4x3/us.svg';
import { createI18n } from 'vue-i18n';
import { invoke } from '@/bridge';
import cn from './cn.json';
import en from './en.json';

type KeysOf<Tree> = {
  [Name in keyof Tree & string]: Tree[Name] extends string ? Name : `${Name}.${KeysOf<Tree[Name]>}`;
}[keyof Tree & string];

/** The key of a text of the catalogue; a misspelt one fails the type check. */
export type TextKey = KeysOf<typeof en>;

/** The flags are pictures because many systems have no font that draws them. */
export const languages = [
  { key: 'en', label: 'English', flag: unitedStates, tag: 'en' },
  { key: 'cn', label: '中文', flag: china, tag: 'zh-CN' },
] as const;

const STORAGE_KEY = 'app-language';

export const i18n = createI18n<[typeof en], string, false>({
  legacy: false,
  locale: 'en',
  fallbackLocale: 'en',
  messages: { en, cn },
});

/** The text of `key` in the current language. Templates and computed values that call it follow the language. */
export function t(key: TextKey, values: Record<string, string | number> = {}): string {
  return i18n.global.t(key, values);
}

export function currentLanguage() {
  return languages.find(({ key }) => key === i18n.global.locale.value) ?? languages[0];
}

function showLanguage(key: string) {
  i18n.global.locale.value = key;
  // The web view picks its Chinese glyphs, and a screen reader its voice, by this tag.
  document.documentElement.lang = currentLanguage().tag;
}

export function restoreLanguage() {
  showLanguage(localStorage.getItem(STORAGE_KEY) || 'en');
}

/** Makes the program's own texts (events and errors) come in the page's language. */
export function sendLanguageToProgram() {
  const locale = i18n.global.locale.value;
  invoke('set_locale', { locale }).catch((error) => console.error('Failed to set the locale:', error));
}

export function handleLanguageChange(key: string) {
  showLanguage(key);
  localStorage.setItem(STORAGE_KEY, key);
  sendLanguageToProgram();
}
