/* Tour languages: translation tables in the writer's JSON form
   { languages: [codes], projectLanguage, translations: { source: [one text per language] } }. */

export class Translations {
  constructor() {
    this.tables = new Map();
    this.language = '';
    this.projectLanguage = '';
  }

  add(data) {
    let obj = data;
    if (typeof data === 'string') {
      if (data.trim() === '') return;
      try { obj = JSON.parse(data); } catch (e) { return; }
    }
    if (!obj || typeof obj !== 'object') return;
    const langs = Array.isArray(obj.languages) ? obj.languages.map(String) : [];
    if (obj.projectLanguage && !this.projectLanguage) this.projectLanguage = String(obj.projectLanguage);
    const tr = obj.translations && typeof obj.translations === 'object' ? obj.translations : {};
    for (const [src, list] of Object.entries(tr)) {
      if (!Array.isArray(list)) continue;
      langs.forEach((lang, i) => {
        const t = list[i];
        if (typeof t !== 'string' || t === '') return;
        if (!this.tables.has(lang)) this.tables.set(lang, new Map());
        this.tables.get(lang).set(src, t);
      });
    }
    for (const lang of langs) if (!this.tables.has(lang)) this.tables.set(lang, new Map());
  }

  languages() {
    return [...this.tables.keys()];
  }

  /* The best known language for a wish such as "de-CH": exact, then by main part, else the
     project language. */
  match(lang) {
    const want = String(lang || '');
    const known = this.languages();
    if (known.includes(want)) return want;
    const lower = want.toLowerCase();
    for (const k of known) if (k.toLowerCase() === lower) return k;
    const main = lower.split(/[-_]/)[0];
    for (const k of known) if (k.toLowerCase().split(/[-_]/)[0] === main) return k;
    return this.projectLanguage || want;
  }

  translate(text, params) {
    let s = text === undefined || text === null ? '' : String(text);
    const table = this.tables.get(this.language);
    if (table && table.has(s)) s = table.get(s);
    if (params && params.length) {
      s = s.replace(/%(\d+)/g, (m, n) => {
        const i = parseInt(n, 10) - 1;
        return i >= 0 && i < params.length ? String(params[i]) : m;
      });
    }
    return s;
  }
}
