import InstallationProgress from '@/installation/InstallationProgress.vue';
import PrerequisitesCheck from './checks/PrerequisitesCheck.vue';
import PythonSanityCheck from './checks/PythonSanityCheck.vue';
import Complete from './complete/Complete.vue';
import FeaturesSelect from './contents/FeaturesSelect.vue';
import ToolsSelect from './contents/ToolsSelect.vue';
import MirrorSelect from './mirrors/MirrorSelect.vue';
import InstallPathSelect from './path/InstallPathSelect.vue';
import TargetSelect from './versions/TargetSelect.vue';
import VersionSelect from './versions/VersionSelect.vue';

/** The wizard's steps in order. Each but the last calls its property `nextstep` when it is done. */
export const WIZARD_STEPS = [
  { name: 'prerequisitesCheck', component: PrerequisitesCheck },
  { name: 'pythonSanityCheck', component: PythonSanityCheck },
  { name: 'selectTarget', component: TargetSelect },
  { name: 'selectVersion', component: VersionSelect },
  { name: 'selectMirror', component: MirrorSelect },
  { name: 'selectFeatures', component: FeaturesSelect },
  { name: 'selectTools', component: ToolsSelect },
  { name: 'selectPath', component: InstallPathSelect },
  { name: 'installationProgress', component: InstallationProgress },
  { name: 'installationComplete', component: Complete },
] as const;
