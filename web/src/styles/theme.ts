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
  Button: {
    color: 'white',
    colorHover: 'white',
    colorFocus: 'white',
    colorPressed: 'white',
    rippleColorPrimary: 'rgba(232, 54, 45, 0.28)',
    paddingMedium: '0 16px',
  },
  Card: { borderRadius: '12px', titleFontWeight: '600' },
  Input: { textColorDisabled: '#7b828e' },
  Tag: { textColorWarning: '#b45309', textColorSuccess: '#15803d' },
  Checkbox: { border: '1px solid #aab0ba', checkMarkColorDisabledChecked: '#636b78' },
  Radio: { boxShadow: 'inset 0 0 0 1px #aab0ba' },
};
