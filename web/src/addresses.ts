const settings: Record<string, string | undefined> = import.meta.env;
const downloadServer = settings.QOB_PAGE_DOWNLOAD_SERVER ?? 'https://dl.vantrel.example';
const documentation = settings.QOB_PAGE_DOCUMENTATION ?? 'https://docs.vantrel.example';
const repository = settings.QOB_PAGE_REPOSITORY ?? 'https://github.com/vantrel/qob';
const products = settings.QOB_PAGE_PRODUCTS ?? 'https://products.vantrel.example';

/** Every address that the page opens or asks for. The variables above replace the hosts when the page is built. */
export const addresses = {
  releaseManifest: `${downloadServer}/qob/latest_release.json`,
  downloadPage: `${downloadServer}/qob/`,
  documentation: `${documentation}/qob/`,
  privacy: `${documentation}/qob/privacy.html`,
  gettingStarted: `${documentation}/qev-orvik/get-started/`,
  repository,
  newIssue: `${repository}/issues/new`,
  chipComparison: `${products}/compare`,
};
