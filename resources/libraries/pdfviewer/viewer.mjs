/* The PDF viewer page of HTML5 tours: shows the document named by the query
   parameter "file" and offers the toolbar the skin's PDF element asks for
   through "toolbar", "sidebar", "textsearch", "fullscreen", "printing",
   "tools" and "enablelinks" ("false" turns an option off, anything else or
   nothing keeps it on); "#page=N" opens page N. The skin waits for
   PDFViewerApplication.initialized, .downloadComplete and
   .pdfViewer._pageViewsReady before it sets .page. */
import pdfjsLib from './pdfjs_global.mjs';
import { EventBus, LinkTarget, PDFFindController, PDFLinkService, PDFViewer } from 'pdfjs-dist/legacy/web/pdf_viewer.mjs';

pdfjsLib.GlobalWorkerOptions.workerSrc = new URL('../build/pdf.worker.min.mjs', import.meta.url).href;

const query = new URLSearchParams(window.location.search);
const option = (name) => query.get(name) !== 'false';
const startPage = Number((window.location.hash.match(/page=(\d+)/) || [])[1]) || 1;
const $ = (id) => document.getElementById(id);
const hide = (...ids) => ids.forEach((id) => { const e = $(id); if (e) e.hidden = true; });

const eventBus = new EventBus();
const linkService = new PDFLinkService({ eventBus, externalLinkTarget: LinkTarget.BLANK });
linkService.externalLinkEnabled = option('enablelinks');
const findController = new PDFFindController({ eventBus, linkService });
const container = $('viewerContainer');
const pdfViewer = new PDFViewer({ container, viewer: $('viewer'), eventBus, linkService, findController });
linkService.setViewer(pdfViewer);
if (!('_pageViewsReady' in pdfViewer))
  Object.defineProperty(pdfViewer, '_pageViewsReady', { get: () => pdfViewer.pageViewsReady });

const app = {
  initialized: false,
  downloadComplete: false,
  pdfDocument: null,
  pdfViewer,
  eventBus,
  get page() { return pdfViewer.currentPageNumber; },
  set page(n) { if (this.pdfDocument) pdfViewer.currentPageNumber = Math.min(Math.max(1, n | 0), this.pdfDocument.numPages); },
  get pagesCount() { return this.pdfDocument ? this.pdfDocument.numPages : 0; },
};
window.PDFViewerApplication = app;

function setUpToolbar() {
  if (!option('toolbar')) {
    hide('toolbar');
    document.body.classList.add('notoolbar');
    return;
  }
  hide('openFile', 'secondaryOpenFile', 'download', 'secondaryDownload', 'viewBookmark', 'secondaryViewBookmark',
    'documentProperties');
  if (!option('sidebar')) hide('sidebarToggle');
  if (!option('textsearch')) hide('viewFind');
  if (!option('fullscreen')) hide('presentationMode', 'secondaryPresentationMode');
  if (!option('printing')) hide('print', 'secondaryPrint');
  if (!option('tools')) hide('secondaryToolbarToggle');

  const on = (id, fn) => $(id).addEventListener('click', fn);
  on('previous', () => pdfViewer.previousPage());
  on('next', () => pdfViewer.nextPage());
  on('firstPage', () => { app.page = 1; });
  on('lastPage', () => { app.page = app.pagesCount; });
  on('zoomIn', () => pdfViewer.increaseScale());
  on('zoomOut', () => pdfViewer.decreaseScale());
  const fullscreen = () => container.requestFullscreen && container.requestFullscreen();
  on('presentationMode', fullscreen);
  on('secondaryPresentationMode', fullscreen);
  on('print', () => window.print());
  on('secondaryPrint', () => window.print());
  on('secondaryToolbarToggle', () => { $('secondaryToolbar').hidden = !$('secondaryToolbar').hidden; });
  on('viewFind', () => { $('findbar').hidden = !$('findbar').hidden; if (!$('findbar').hidden) $('findInput').focus(); });
  $('findInput').addEventListener('input', () => {
    eventBus.dispatch('find', { source: app, type: '', query: $('findInput').value, caseSensitive: false,
      entireWord: false, highlightAll: true, findPrevious: false, matchDiacritics: false });
  });
  on('sidebarToggle', () => {
    const sidebar = $('sidebar');
    sidebar.hidden = !sidebar.hidden;
    document.body.classList.toggle('withsidebar', !sidebar.hidden);
    if (!sidebar.hidden && !sidebar.childElementCount) renderThumbnails(sidebar);
  });
  $('pageNumber').addEventListener('change', (e) => { app.page = Number(e.target.value); });
  eventBus.on('pagechanging', (e) => { $('pageNumber').value = e.pageNumber; });
}

async function renderThumbnails(sidebar) {
  const doc = app.pdfDocument;
  if (!doc) return;
  for (let n = 1; n <= Math.min(doc.numPages, 200); ++n) {
    const page = await doc.getPage(n);
    const viewport = page.getViewport({ scale: 120 / page.getViewport({ scale: 1 }).width });
    const canvas = document.createElement('canvas');
    canvas.width = Math.ceil(viewport.width);
    canvas.height = Math.ceil(viewport.height);
    canvas.addEventListener('click', () => { app.page = n; });
    sidebar.appendChild(canvas);
    await page.render({ canvasContext: canvas.getContext('2d'), viewport }).promise;
  }
}

eventBus.on('pagesinit', () => {
  pdfViewer.currentScaleValue = 'page-width';
  app.page = startPage;
});

setUpToolbar();
app.initialized = true;
const file = query.get('file');
if (file) {
  pdfjsLib.getDocument({ url: file, cMapUrl: new URL('cmaps/', import.meta.url).href, cMapPacked: true,
    standardFontDataUrl: new URL('standard_fonts/', import.meta.url).href, wasmUrl: new URL('wasm/', import.meta.url).href }).promise.then((doc) => {
    app.pdfDocument = doc;
    app.downloadComplete = true;
    $('numPages').textContent = ' / ' + doc.numPages;
    pdfViewer.setDocument(doc);
    linkService.setDocument(doc);
  }, (error) => {
    $('viewer').textContent = 'The document could not be opened: ' + error.message;
  });
}
