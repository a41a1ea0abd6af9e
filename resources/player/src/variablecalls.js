/* The skins' variables, the languages of the tour's texts and the way a text reaches the page,
   and the state a page keeps across reloads. Copied onto the player (see halvoraplayer.js):
   `this` is the player. */

import { Translations, markLanguage } from './translations.js';
import { setPageText, textOf } from './pagetext.js';

export class VariableCalls {
  /* No variables yet, no translations read, no language chosen by the page or its skin. */
  _initVariableCalls() {
    this.variables = new Map();
    this.translations = new Translations();
    this.languageSet = false;
  }

  /* ---------- variables and languages ---------- */

  addVariable(name, type, value, opts) {
    const o = opts || {};
    this.variables.set(String(name), { type: Number(type), value, initial: value, customProperty: o.customProperty || null, ignoreInState: !!o.ignoreInState });
  }

  getVariableValue(name, hotspotId) {
    const v = this.variables.get(String(name));
    if (v && v.customProperty) {
      if (v.customProperty.propertyType === 0) return this.getNodeUserdataPropValue(null, name);
      if (v.customProperty.propertyType === 1 && hotspotId) return this.getHotspotPropValue(null, hotspotId, name);
    }
    return v ? v.value : undefined;
  }

  setVariableValue(name, value) {
    const key = String(name);
    let v = this.variables.get(key);
    if (!v) {
      v = { type: typeof value === 'number' ? 1 : (typeof value === 'boolean' ? 2 : 0), value: undefined, initial: value, customProperty: null };
      this.variables.set(key, v);
    }
    if (v.value === value) return;
    v.value = value;
    this.triggerEvent('varchanged_' + key, value);
  }

  addTranslations(data) {
    this.translations.addTour(data);
  }

  setLanguage(lang) {
    const next = this.translations.match(lang);
    this.languageSet = true;
    if (!this.translations.use(next)) return;
    this._markLanguage();
    this.triggerEvent('languagechanged');
  }

  /* The container says in which language and direction the texts are (see translations.js). */
  _markLanguage() { markLanguage(this.container, this.translations.language); }

  getLanguage() { return this.translations.language; }

  getProjectTranslations() {
    return this.tour ? this.tour.translations.languages.map((l) => ({ ...l })) : [];
  }

  _(text, params) { return this.translations.translate(text, params); }

  /* The text that markup shows on screen, for labels, tooltips and alternative texts (see pagetext.js). */
  textOf(markup) { return textOf(markup); }

  /* The one way a text reaches the page: its formatting kept, its code not (see pagetext.js). */
  setPageText(element, markup) { setPageText(element, markup, this); }

  /* ---------- state for reloads ---------- */

  getPlayerState() {
    const vars = {};
    for (const [k, v] of this.variables) if (!v.ignoreInState) vars[k] = v.value;
    const s = this.camera.state;
    return { currentNode: this.getCurrentNode(), pan: s.pan, tilt: s.tilt, fov: s.fov, projection: s.projection, variables: vars };
  }

  setPlayerState(st) {
    if (!st || typeof st !== 'object') return;
    if (st.variables) for (const [k, v] of Object.entries(st.variables)) this.setVariableValue(k, v);
    const view = { pan: st.pan, tilt: st.tilt, fov: st.fov, projection: st.projection };
    if (st.currentNode && st.currentNode !== this.getCurrentNode()) this._openNode(st.currentNode, view, false);
    else this.setPanTiltFov(st.pan, st.tilt, st.fov);
    this.triggerEvent('playerstatechanged');
  }
}
