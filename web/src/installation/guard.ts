/** While `installationRunning` is true the router refuses every navigation. Only the progress view sets it. */
export const installationGuard = {
  installationRunning: false,
  setInstallationRunning(running: boolean) {
    installationGuard.installationRunning = running;
  },
};
