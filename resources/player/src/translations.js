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

  /* Adds a tour's tables as add() does; without a language yet, the project's is used. */
  addTour(data) {
    this.add(data);
    if (!this.language) this.language = this.projectLanguage;
  }

  /* Switches to `language`; false where it is in use already. */
  use(language) {
    if (language === this.language) return false;
    this.language = language;
    return true;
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

/* The container says in which language and direction the tour's texts are, so that assistive
   technology reads them in that language and right-to-left text lines up from the right. */
export function markLanguage(c, language) {
  const code = String(language || '');
  if (!code || code === 'C') {
    c.removeAttribute('lang');
    c.removeAttribute('dir');
    return;
  }
  let rtl = /^(ar|arc|ckb|dv|fa|he|iw|ks|ku|pa-arab|ps|sd|ug|ur|yi)(-|$)/i.test(code);
  try {
    const locale = new Intl.Locale(code);
    const info = typeof locale.getTextInfo === 'function' ? locale.getTextInfo() : locale.textInfo;
    if (info && info.direction) rtl = info.direction === 'rtl';
  } catch (e) { /* not a language tag: the list above decides */ }
  c.setAttribute('lang', code);
  c.setAttribute('dir', rtl ? 'rtl' : 'ltr');
}
