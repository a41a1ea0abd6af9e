/* Writes a small hand-made tour in the tour writer's output format: a player configuration
   document and colour-coded test images. Used by the unit tests, which run without the C++
   build (the browser tests open tours written by the HTML5 writer itself, see
   tests/output/player_fixtures); also runnable by hand:
     node test/make_fixtures.mjs OUTDIR
   Node "equi" comes from an equirectangular test pattern and is delivered as single cube
   faces (with previews); node "cube" is a multiresolution cube (1024, 512, 256; tiles of 256
   with a one-pixel overlap) with a preview strip. */
import { mkdirSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { encodePng } from './support/png.mjs';
import { faceDirection, equiColor, cubeColor } from './support/patterns.mjs';

export { faceDirection, equiColor, equiMargin, whichFace, cubeColor, cubeMargin } from './support/patterns.mjs';

function g6(x) {
  return String(Number(x.toPrecision(6)));
}

/* One face image: size pixels covering plane coordinates -span..span, plus a rim of extra
   pixels on every side (the overlap of tiles). */
function faceImage(face, size, span, color, x0 = 0, y0 = 0, w = size, h = size, rim = 0) {
  return encodePng(w + 2 * rim, h + 2 * rim, (px, py) => {
    const gx = x0 + px - rim, gy = y0 + py - rim;
    const a = ((gx + 0.5) / size * 2 - 1) * span;
    const b = ((gy + 0.5) / size * 2 - 1) * span;
    return color(faceDirection(face, a, b));
  });
}

const CONTROL = 'sensitivity="8" simulatemass="0" rubberband="0" zoomcentercursor="1" lockedmouse="0" lockedkeyboard="0" ' +
  'lockedkeyboardzoom="0" lockedwheel="0" invertwheel="0" speedwheel="1" dblclickfullscreen="0" invertcontrol="1" ' +
  'contextfullscreen="1" contextvr="1" contextprojections="0" hideabout="0"';

const LABEL = '<label enabled="1" width="180" height="20" textcolor="0x000000" background="1" backgroundcolor="0xffffff" ' +
  'bordercolor="0x000000" textalpha="1" backgroundalpha="1" borderalpha="1" border="1" borderradius="1" wordwrap="1"/>';

const TRANSITION = '<transition enabled="1" type="crossdissolve" delay="none" softedge="0" blendtime="0.3" zoomspeed="2" ' +
  'zoomfov="20" zoomafterinfov="-1" zoomafteroutfov="-1" zoomin="0" zoomout="0" zoomoutpause="1" blendcolor="0x000000"/>';

export const EQUI_TILESIZE = 128;
export const CUBE_LEVELS = [1024, 512, 256];
export const CUBE_TILESIZE = 256;

export function makeTour(dir) {
  mkdirSync(dir, { recursive: true });
  const write = (rel, data) => {
    const p = join(dir, rel);
    mkdirSync(dirname(p), { recursive: true });
    writeFileSync(p, data);
  };
  // Single-resolution cube faces of the equirectangular node: a face of T pixels spans what a
  // 90-degree face of T + 10 pixels would.
  const T = EQUI_TILESIZE;
  const scale = (T + 10) / T;
  const suffix = ['_0', '_1', '_2', '_3', '_4', '_5'];
  for (let f = 0; f < 6; f++) {
    write('images/equi_o' + suffix[f] + '.png', faceImage(f, T, scale, equiColor));
    write('images/equi_o_preview' + suffix[f] + '.png', faceImage(f, 32, scale, equiColor));
  }
  // Multiresolution tiles of the cube node, pattern tiles/cube/cf_%c/l_%l/c_%x/tile_%y.png.
  const levels = CUBE_LEVELS;
  const TS = CUBE_TILESIZE;
  for (let li = 0; li < levels.length; li++) {
    const W = levels[li];
    const n = Math.ceil(W / TS);
    for (let f = 0; f < 6; f++) {
      for (let y = 0; y < n; y++) {
        for (let x = 0; x < n; x++) {
          const w = Math.min(TS, W - TS * x), h = Math.min(TS, W - TS * y);
          write('tiles/cube/cf_' + f + '/l_' + (levels.length - 1 - li) + '/c_' + x + '/tile_' + y + '.png',
            faceImage(f, W, 1, cubeColor, TS * x, TS * y, w, h, 1));
        }
      }
    }
  }
  // Preview strip: six faces of d pixels stacked f, r, b, l, u, d.
  const d = ((levels[levels.length - 1] / 4 + 15) & 0xfff0);
  write('tiles/cube/cf_6/l_0/c_0/tile_0.png', encodePng(d, 6 * d, (px, py) => {
    const f = Math.floor(py / d);
    const a = ((px + 0.5) / d) * 2 - 1, b = (((py % d) + 0.5) / d) * 2 - 1;
    return cubeColor(faceDirection(f, a, b));
  }));

  const equiFaces = suffix.map((s, i) => 'tile' + i + 'url="images/equi_o' + s + '.png"').join(' ');
  const equiPrev = suffix.map((s, i) => 'prev' + i + 'url="images/equi_o_preview' + s + '.png"').join(' ');
  const levelEls = levels.map((w, i) => '        <level width="' + w + '" height="' + w + '" preload="' +
    (i === levels.length - 1 ? 1 : 0) + '" predecode="' + (i === levels.length - 1 ? 1 : 0) + '"/>').join('\n');
  const xml = `<?xml version="1.0" encoding="UTF-8"?>
<tour start="equi" appversion="7.0.7" apprev="20014">
  <!--  Halvora 7.0.7 panorama configuration,created 2024-01-01T12:00:00  -->
  <panorama id="equi">
    <input tilesize="${T}" tilescale="${scale.toFixed(6)}" levelingroll="0" levelingpitch="0" ${equiFaces} ${equiPrev}>
      <preview color="0x808080"/>
    </input>
    <view pannorth="0" fovmode="0">
      <start pan="20" tilt="0" fov="90" projection="4"/>
      <flyin pan="0" tilt="-90" fov="170" projection="9"/>
      <min pan="0" tilt="-90" fov="30"/>
      <max pan="360" tilt="90" fov="120" fovstereographic="330" fovfisheye="360" scaletofit="1"/>
    </view>
    <userdata nodeid="equi" title="Equirectangular node" description="A &amp; B" author="" copyright="" comment="" datetime="" source="" info="Info text" tags="outdoor|start" latitude="" longitude="" heading="0" customnodeid="">
      <custompropertyvalue variablename="rating" value="5"/>
    </userdata>
    <hotspots smoothmovement="0" width="180" height="20" wordwrap="1">
      ${LABEL}
      <polystyle mode="1" backgroundcolor="0x0000ff" bordercolor="0x0000ff" backgroundalpha="0.25098" borderalpha="1" handcursor="1"/>
      <hotspot id="toCube" skinid="ht_node" pan="${g6(20)}" tilt="${g6(-10)}" title="Go to the cube" description="" url="{cube}" target="30/4/80"/>
      <hotspot id="info1" skinid="ht_info" pan="-60" tilt="5" title="An info hotspot" description="Some text" url="" target=""/>
      <polyhotspot id="poly1" title="A polygon" description="" url="" target="">
        <vertex pan="-10" tilt="20"/>
        <vertex pan="10" tilt="20"/>
        <vertex pan="10" tilt="35"/>
      </polyhotspot>
    </hotspots>
    <media/>
    ${TRANSITION}
    <control ${CONTROL}/>
  </panorama>
  <panorama id="cube">
    <input width="${levels[0]}" height="${levels[0]}" leveltilesize="${TS}" levelbias="0.400" levelbiashidpi="1.000" overlap="1" leveltileurl="tiles/cube/cf_%c/l_%l/c_%x/tile_%y.png" levelingroll="0" levelingpitch="0">
${levelEls}
      <preview color="0x808080" strip="1"/>
    </input>
    <view pannorth="0" fovmode="0">
      <start pan="0" tilt="0" fov="90" projection="4"/>
      <flyin pan="0" tilt="-90" fov="170" projection="9"/>
      <min pan="0" tilt="-45" fovpixel="2"/>
      <max pan="360" tilt="45" fov="100" fovstereographic="330" fovfisheye="360" scaletofit="1"/>
    </view>
    <userdata nodeid="cube" title="Cube node" description="" author="" copyright="" comment="" datetime="" source="" info="" tags="indoor" latitude="" longitude="" heading="0" customnodeid=""/>
    <hotspots smoothmovement="0" width="180" height="20" wordwrap="1">
      ${LABEL}
      <polystyle mode="0" backgroundcolor="0x0000ff" bordercolor="0x0000ff" backgroundalpha="0.25098" borderalpha="1" handcursor="1"/>
      <hotspot id="toEqui" skinid="ht_node" pan="180" tilt="0" title="Back" description="" url="{equi}" target="20/0/90"/>
    </hotspots>
    <media/>
    ${TRANSITION}
    <control ${CONTROL}/>
  </panorama>
  <masternode>
    <userdata title="Test tour" description="" author="" copyright="" comment="" tags=""/>
    <animationsequences/>
  </masternode>
  <customproperty variablename="rating" variabletype="1" propertytype="0" defaultvalue="0"/>
</tour>
`;
  write('pano.xml', xml);
  return { dir, config: 'pano.xml' };
}

// Run by hand only: a plain `node --test` also loads this file, as one below test/.
if (process.argv[1] === fileURLToPath(import.meta.url) && !process.env.NODE_TEST_CONTEXT) {
  const out = process.argv[2];
  if (!out) {
    console.error('usage: node test/make_fixtures.mjs OUTDIR');
    process.exit(2);
  }
  makeTour(out);
  console.log('Test tour written to ' + out);
}
