/* The player's events: skins, hotspots and pages listen to them by name; a listener that
   fails is reported and the others still run. */

export class PlayerEvents {
  constructor() {
    this.listeners = new Map();
  }

  addListener(name, fn) {
    if (typeof fn !== 'function') return;
    if (!this.listeners.has(name)) this.listeners.set(name, []);
    this.listeners.get(name).push(fn);
    if (this._listenerOwner) this._listenerOwner.push([name, fn]);
  }

  /* Runs make() and gives what it returned with the listeners it added meanwhile: what a skin
     hotspot listens to belongs to it, and goes when the hotspot goes (see releaseListeners). */
  _ownListeners(make) {
    const outer = this._listenerOwner, owned = [];
    this._listenerOwner = owned;
    try {
      return { value: make(), listeners: owned };
    } catch (e) {
      // A hotspot that failed half-made is not kept: nor is what it listens to.
      this._releaseListeners(owned.splice(0));
      throw e;
    } finally {
      this._listenerOwner = outer;
      if (outer) outer.push(...owned);
    }
  }

  _releaseListeners(owned) {
    for (const [name, fn] of owned || []) this.removeEventListener(name, fn);
  }

  removeEventListener(name, fn) {
    const l = this.listeners.get(name);
    if (!l) return;
    const i = l.indexOf(fn);
    if (i >= 0) l.splice(i, 1);
  }

  removeListener(name, fn) {
    this.removeEventListener(name, fn);
  }

  triggerEvent(name, args) {
    const l = this.listeners.get(name);
    if (!l || !l.length) return;
    for (const fn of l.slice()) {
      try {
        fn(args);
      } catch (e) {
        console.error('Listener of "' + name + '" failed:', e);
      }
    }
  }
}
