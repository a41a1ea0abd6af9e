/* The rubber band at the view limits: a drag that pulls the view past its pan or tilt limit
   moves it on with growing resistance, never further than a small share of the view, and
   once the drag lets go the view springs back to the limit. */
import { normalizePan } from './geometry.js';

// The furthest the view gives way, as a share of the vertical field of view.
export const GIVE = 0.12;
// Per second: how fast a released view returns (about 95% back in a quarter of a second).
const SPRING = 12;

/* How far the view gives way for a pull of excess degrees past a limit: close to the pull
   at first, never more than range. */
export function resist(excess, range) {
  if (!(range > 0) || !excess) return 0;
  const a = Math.abs(excess);
  return Math.sign(excess) * range * a / (a + range);
}

export class RubberBand {
  constructor() {
    this.node = null;
    this.pan = 0;
    this.tilt = 0;
  }

  /* A drag of node wants the view raw; limited is the same view within the limits. */
  pull(node, raw, limited, vfov) {
    const range = vfov * GIVE;
    this.node = node;
    this.pan = resist(normalizePan(raw.pan - limited.pan), range);
    this.tilt = resist(raw.tilt - limited.tilt, range);
  }

  /* The spring back while no drag holds the view; dt in seconds. */
  relax(dt) {
    if (!this.pan && !this.tilt) return;
    const k = Math.exp(-SPRING * dt);
    this.pan = Math.abs(this.pan * k) < 1e-3 ? 0 : this.pan * k;
    this.tilt = Math.abs(this.tilt * k) < 1e-3 ? 0 : this.tilt * k;
  }

  /* The view to show for state, given its limited form: the limited view, moved out by the
     band as far as state itself lies beyond the limit. The centre never passes a pole. */
  apply(node, state, limited) {
    if (node !== this.node || (!this.pan && !this.tilt)) return limited;
    const out = (want, band) => (Math.sign(want) === Math.sign(band) ? Math.sign(band) * Math.min(Math.abs(want), Math.abs(band)) : 0);
    return {
      pan: limited.pan + out(normalizePan(state.pan - limited.pan), this.pan),
      tilt: Math.max(-90, Math.min(90, limited.tilt + out(state.tilt - limited.tilt, this.tilt))),
      fov: limited.fov,
    };
  }
}
