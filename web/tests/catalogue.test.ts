import { expect, test } from 'vitest';
import { handleLanguageChange, languages, t, type TextKey } from '@/i18n';
import cn from '@/i18n/cn.json';
import en from '@/i18n/en.json';
import { openPage } from './page';

function flatten(tree: object, prefix = ''): [key: string, text: string][] {
  return Object.entries(tree).flatMap(([name, value]) =>
    typeof value === 'string' ? [[prefix + name, value]] : flatten(value, `${prefix}${name}.`),
  );
}

const PLACEHOLDER = /\{(\w+)\}/g;
const placeholders = (text: string) => [...text.matchAll(PLACEHOLDER)].map(([, name]) => name).sort();

test('both languages have the same keys, with the same placeholders', () => {
  const outline = (tree: object) => flatten(tree).map(([key, text]) => [key, placeholders(text)]);
  expect(outline(cn)).toEqual(outline(en));
});

test.each(languages)('no text in $label holds a character that the translation library takes as syntax', ({ key }) => {
  openPage();
  handleLanguageChange(key);
  for (const [name, text] of flatten({ en, cn }[key])) {
    const values = Object.fromEntries(placeholders(text).map((placeholder) => [placeholder, '<&>']));
    expect(t(name as TextKey, values)).toBe(text.replace(PLACEHOLDER, '<&>'));
  }
});

test('every text is used', () => {
  const sources = import.meta.glob<string>('../src/**/*.{ts,vue}', { query: '?raw', import: 'default', eager: true });
  const code = Object.values(sources).join('\n');
  // A key is written out, or is a template whose gaps stand for one name each.
  const templates = [...code.matchAll(/`((?:[\w.]|\$\{[\w.]+\})+)`/g)].map(
    ([, template = '']) => new RegExp(`^${template.replace(/\$\{.*?\}/g, '\\w+').replaceAll('.', '\\.')}$`),
  );
  const isUsed = (key: string) => new RegExp(`['"]${key}['"]`).test(code) || templates.some((keys) => keys.test(key));
  expect(
    flatten(en)
      .map(([key]) => key)
      .filter((key) => !isUsed(key)),
  ).toEqual([]);
});
