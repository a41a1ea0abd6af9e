/* Makes the sample's export that the sample's browser programs share, in the build's tour
   cache, before any of them starts: CTest runs it as their fixture, so two programs starting
   together do not both export. */
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { madeSampleTour, sampleSkip } from './visitor.mjs';

if (sampleSkip) {
  console.error(sampleSkip);
  process.exit(1);
}
if (!process.env.HALVORA_TOUR_CACHE) {
  console.error('set HALVORA_TOUR_CACHE, the folder of the build\'s shared tours');
  process.exit(2);
}
console.log('The sample tour is in ' + madeSampleTour(readFileSync(join(process.env.HALVORA_SAMPLES, 'template.hlvr'), 'utf8')));
