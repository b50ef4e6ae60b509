import type { Component } from 'vue';
import { createRouter, createWebHashHistory, type RouteRecordRaw } from 'vue-router';
import type { TextKey } from '@/i18n';
import { installationGuard } from '@/installation/guard';
import BasicInstaller from '@/screens/basic/BasicInstaller.vue';
import OfflineInstaller from '@/screens/offline/OfflineInstaller.vue';
import InstallationProgressScreen from '@/screens/progress/InstallationProgressScreen.vue';
import SimpleSetup from '@/screens/simple/SimpleSetup.vue';
import VersionManagement from '@/screens/versions/VersionManagement.vue';
import Welcome from '@/screens/welcome/Welcome.vue';
import WizardStep from '@/wizard/WizardStep.vue';

declare module 'vue-router' {
  interface RouteMeta {
    title?: TextKey;
  }
}

function screen(path: string, name: string, component: Component, title: TextKey): RouteRecordRaw {
  return { path, name, component, meta: { title } };
}

export const router = createRouter({
  history: createWebHashHistory(),
  routes: [
    screen('/welcome', 'Welcome', Welcome, 'routes.welcome'),
    screen('/version-management', 'VersionManagement', VersionManagement, 'routes.versionManagement'),
    screen('/basic-installer', 'BasicInstaller', BasicInstaller, 'routes.installationOptions'),
    screen('/offline-installer', 'OfflineInstaller', OfflineInstaller, 'routes.offlineInstallation'),
    screen('/simple-setup', 'SimpleSetup', SimpleSetup, 'routes.easyInstallation'),
    screen('/installation-progress', 'InstallationProgress', InstallationProgressScreen, 'routes.installationProgress'),
    screen('/wizard/:step', 'Wizard', WizardStep, 'routes.configurationWizard'),
    { path: '/:pathMatch(.*)*', redirect: () => ({ path: '/welcome' }) },
  ],
});

router.beforeEach(() => !installationGuard.installationRunning);
