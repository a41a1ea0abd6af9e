// The viewer components find the library through the global the library's own
// viewer sets; this module runs before them.
import * as pdfjsLib from 'pdfjs-dist/legacy/build/pdf.mjs';
globalThis.pdfjsLib = pdfjsLib;
export default pdfjsLib;
