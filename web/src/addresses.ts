const settings: Record<string, string | undefined> = import.meta.env;
const documentation = settings.QOB_PAGE_DOCUMENTATION ?? 'https://docs.vantrel.example';
const repository = settings.QOB_PAGE_REPOSITORY ?? 'https://github.com/vantrel/qob';
const products = settings.QOB_PAGE_PRODUCTS ?? 'https://products.vantrel.example';

/**
 * Every address that the page opens or asks for. The variables above replace the hosts when the page is built;
 * the download server is the program's.
 */
export const addresses = {
  releaseManifest: (downloadServer: string) => `${downloadServer}/qob/latest_release.json`,
  downloadPage: (downloadServer: string) => `${downloadServer}/qob/`,
  documentation: `${documentation}/qob/`,
  privacy: `${documentation}/qob/privacy.html`,
  gettingStarted: `${documentation}/qev-orvik/get-started/`,
  repository,
  newIssue: `${repository}/issues/new`,
  chipComparison: `${products}/compare`,
};
