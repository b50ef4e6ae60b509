// First, so that a component's own styles win over these.
import '@/styles/fonts.css';
import '@/styles/base.css';
import '@/styles/layout.css';

import { createPinia } from 'pinia';
import { createApp } from 'vue';
import App from '@/App.vue';
import { i18n, restoreLanguage } from '@/i18n';
import { router } from '@/router';

restoreLanguage();
createApp(App).use(i18n).use(createPinia()).use(router).mount('#app');
