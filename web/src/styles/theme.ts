import type { GlobalThemeOverrides } from 'naive-ui';

/** Dresses the component kit in the brand's colours and typeface. */
export const themeOverrides: GlobalThemeOverrides = {
  common: {
    primaryColor: '#E8362D',
    primaryColorHover: '#f04a42',
    primaryColorPressed: '#c62f28',
    primaryColorSuppl: '#f04a42',
    errorColor: '#dc2626',
    successColor: '#16a34a',
    textColor2: '#333333',
    borderRadius: '8px',
    borderRadiusSmall: '4px',
    fontFamily: 'var(--font-regular)',
    lineHeight: '1.5',
  },
  Button: { rippleColorPrimary: 'rgba(232, 54, 45, 0.28)', paddingMedium: '0 16px' },
  Card: { borderRadius: '12px' },
  Checkbox: { border: '1px solid #aab0ba' },
  Radio: { boxShadow: 'inset 0 0 0 1px #aab0ba' },
};
