import vue from 'eslint-plugin-vue';
import typescript from 'typescript-eslint';

export default typescript.config(
  { ignores: ['dist'] },
  typescript.configs.strict,
  vue.configs['flat/recommended'],
  vue.configs['no-layout-rules'],
  {
    languageOptions: { parserOptions: { parser: typescript.parser } },
    rules: {
      eqeqeq: 'error',
      'vue/multi-word-component-names': 'off',
      'vue/require-default-prop': 'off',
      // Texts from the back end are never markup.
      'vue/no-v-html': 'error',
    },
  },
  {
    ignores: ['src/bridge/**'],
    rules: {
      'no-restricted-properties': ['error', { object: 'window', property: 'qob', message: 'Use src/bridge.' }],
    },
  },
);
