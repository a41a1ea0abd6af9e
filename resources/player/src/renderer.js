/* WebGL drawing. Rectilinear views of cube and flat tiles draw textured quads straight to the
   screen: a flat quad on a cube face seen through a rectilinear projection is exact, so every
   tile is one quad, drawn back to front in the order given (coarse levels first), so a tile
   that is not loaded yet shows the coarser image beneath it. Every other projection, and
   video panoramas, draw per pixel: the tiles are first drawn into the six faces of a cube
   map (only when what a face shows changes), then one full-screen pass (or one per VR eye, in
   its viewport) maps each screen pixel to its direction and samples the cube map, or the
   video frame directly. */

import { CUBE_MAP_FACES, transpose3 } from './geometry.js';

const VS = `
attribute vec3 aPos;
attribute vec2 aUv;
uniform mat4 uMvp;
varying vec2 vUv;
void main() {
  vUv = aUv;
  gl_Position = uMvp * vec4(aPos, 1.0);
}`;

const FS = `
precision mediump float;
varying vec2 vUv;
uniform sampler2D uTex;
uniform float uAlpha;
void main() {
  vec4 c = texture2D(uTex, vUv);
  gl_FragColor = vec4(c.rgb, c.a * uAlpha);
}`;

/* The same through a mask: the mask's alpha multiplies the picture's (pinned media). */
const MFS = `
precision mediump float;
varying vec2 vUv;
uniform sampler2D uTex;
uniform sampler2D uMask;
uniform float uAlpha;
void main() {
  vec4 c = texture2D(uTex, vUv);
  gl_FragColor = vec4(c.rgb, c.a * uAlpha * texture2D(uMask, vUv).a);
}`;

/* A picture given as its planes (see createTexture) to RGB: one row of the planes texture
   holds Y, Cb and Cr one above the other, each read at the target pixel's own place; the
   conversion is JPEG's (full range, BT.601). */
const YFS = `
precision highp float;
uniform sampler2D uPlanes;
uniform vec2 uSize;
void main() {
  vec2 st = gl_FragCoord.xy / uSize;
  float y = texture2D(uPlanes, vec2(st.x, st.y / 3.0)).r;
  float cb = texture2D(uPlanes, vec2(st.x, (st.y + 1.0) / 3.0)).r - 128.0 / 255.0;
  float cr = texture2D(uPlanes, vec2(st.x, (st.y + 2.0) / 3.0)).r - 128.0 / 255.0;
  gl_FragColor = vec4(y + 1.402 * cr, y - 0.344136 * cb - 0.714136 * cr, y + 1.772 * cb, 1.0);
}`;

const PVS = `
attribute vec2 aPos;
varying vec2 vNdc;
void main() {
  vNdc = aPos;
  gl_Position = vec4(aPos, 0.0, 1.0);
}`;

/* Projection codes: 1 equirectangular, 4 rectilinear, 9 stereographic, 12 fisheye. Sources:
   0 the cube map, 1 an equirectangular picture, 2 a cube as a 3x2 picture (front, right,
   back on top; left, up, down below), each face with a bleed border. */
const PFS = `
precision highp float;
varying vec2 vNdc;
uniform samplerCube uCube;
uniform sampler2D uFlat;
uniform mat3 uInv;
uniform mat3 uFlatInv;
uniform float uTilt;
uniform float uAspect;
uniform vec2 uShift;
uniform vec2 uA;
uniform vec2 uB;
uniform float uMix;
uniform vec3 uClear;
uniform float uBleed;
uniform vec4 uHalf;

/* PROJ_A and PROJ_B: 1 equirectangular, 4 rectilinear, 9 stereographic, 12 fisheye. Each
   program is built for the projections it draws, so software renderers run no branch they do
   not need. */
vec4 dirFor(float p, float k, vec2 s) {
  if (p < 2.0) {
    float lon = s.x * k;
    float lat = uTilt + s.y * k;
    if (abs(lat) > 1.5707964) return vec4(0.0);
    return vec4(uFlatInv * vec3(sin(lon) * cos(lat), sin(lat), -cos(lon) * cos(lat)), 1.0);
  }
  if (p < 5.0) return vec4(uInv * vec3(s * k, -1.0), 1.0);
  if (p < 10.0) {
    /* Stereographic without trigonometry: with t = tan(angle / 2) = r / 2 the unit direction
       is (r q, t^2 - 1) / (1 + t^2), which spares software renderers atan, sin and cos. */
    vec2 m = s * k;
    float t2 = 0.25 * dot(m, m);
    return vec4(uInv * (vec3(m, t2 - 1.0) / (1.0 + t2)), 1.0);
  }
  float l = length(s);
  float th = l * k;
  if (th > 3.1415927) return vec4(0.0);
  vec2 q = l > 0.0 ? s / l : vec2(0.0);
  return vec4(uInv * vec3(sin(th) * q, -cos(th)), 1.0);
}

vec3 look(vec3 d) {
#if SOURCE == 0
  return textureCube(uCube, d).rgb;
#elif SOURCE == 1
  float lon = atan(d.x, -d.z);
  float lat = asin(clamp(d.y / length(d), -1.0, 1.0));
  return texture2D(uFlat, vec2(uHalf.x + (lon / 6.2831853 + 0.5) * uHalf.y, uHalf.z + (0.5 - lat / 3.1415927) * uHalf.w)).rgb;
#else
  vec3 m = abs(d);
  float face;
  vec2 ab;
  if (m.z >= m.x && m.z >= m.y) {
    if (d.z < 0.0) { face = 0.0; ab = vec2(-d.x / d.z, d.y / d.z); }
    else { face = 2.0; ab = vec2(-d.x / d.z, -d.y / d.z); }
  } else if (m.x >= m.y) {
    if (d.x > 0.0) { face = 1.0; ab = vec2(d.z / d.x, -d.y / d.x); }
    else { face = 3.0; ab = vec2(d.z / d.x, d.y / d.x); }
  } else {
    if (d.y > 0.0) { face = 4.0; ab = vec2(d.x / d.y, -d.z / d.y); }
    else { face = 5.0; ab = vec2(-d.x / d.y, -d.z / d.y); }
  }
  float col = mod(face, 3.0);
  float row = floor(face / 3.0);
  vec2 f = (ab + 1.0) * 0.5 * (1.0 - 2.0 * uBleed) + uBleed;
  return texture2D(uFlat, vec2(uHalf.x + (col + f.x) / 3.0 * uHalf.y, uHalf.z + (row + f.y) / 2.0 * uHalf.w)).rgb;
#endif
}

void main() {
  vec2 s = vec2(vNdc.x * uAspect, vNdc.y) + uShift;
  vec4 d = dirFor(PROJ_A, uA.y, s);
#if BLEND
  vec4 b = dirFor(PROJ_B, uB.y, s);
  if (d.w < 0.5 || b.w < 0.5) d = uMix > 0.5 ? b : d;
  else d = vec4(normalize(mix(normalize(d.xyz), normalize(b.xyz), uMix)), 1.0);
#endif
  gl_FragColor = d.w < 0.5 ? vec4(uClear, 1.0) : vec4(look(d.xyz), 1.0);
}`;

function compile(gl, type, src) {
  const s = gl.createShader(type);
  gl.shaderSource(s, src);
  gl.compileShader(s);
  if (!gl.getShaderParameter(s, gl.COMPILE_STATUS)) throw new Error('Shader: ' + gl.getShaderInfoLog(s));
  return s;
}

/* locations: attribute name to the location it must have (programs that share a vertex
   layout). */
function link(gl, vs, fs, locations = null) {
  const prog = gl.createProgram();
  gl.attachShader(prog, compile(gl, gl.VERTEX_SHADER, vs));
  gl.attachShader(prog, compile(gl, gl.FRAGMENT_SHADER, fs));
  if (locations) for (const [name, at] of Object.entries(locations)) if (at >= 0) gl.bindAttribLocation(prog, at, name);
  gl.linkProgram(prog);
  if (!gl.getProgramParameter(prog, gl.LINK_STATUS)) throw new Error('Program: ' + gl.getProgramInfoLog(prog));
  return prog;
}

function uniforms(gl, prog, names) {
  const u = {};
  for (const n of names) u[n] = gl.getUniformLocation(prog, n);
  return u;
}

/* A per-pixel program's key: projection, the one a blend goes to (0: none), source. */
function projKey(a, b, source) {
  return a + '/' + (b || 0) + '/' + source;
}

/* Clip-space w of panorama point p under the column-major matrix M: its depth before the eye. */
function clipW(M, p) {
  return M[3] * p[0] + M[7] * p[1] + M[11] * p[2] + M[15];
}

// Triangles are cut at this depth: beyond the near plane (0.01), and nearer than anything a
// view shows (the panorama lies at distance 1 and more, and no view reaches 88 degrees off
// its axis).
const NEAR_W = 0.02;

/* The part of triangle [point, u, v, w] x 3 with w >= NEAR_W, as a polygon of 0, 3 or 4
   corners; texture coordinates are linear across the triangle, so they are cut with it. */
function cutTriangle(tri) {
  const out = [];
  for (let i = 0; i < 3; i++) {
    const s = tri[i], t = tri[(i + 1) % 3];
    const sIn = s[3] >= NEAR_W, tIn = t[3] >= NEAR_W;
    if (sIn) out.push(s);
    if (sIn !== tIn) {
      const k = (NEAR_W - s[3]) / (t[3] - s[3]);
      const lerp = (x, y) => x + (y - x) * k;
      out.push([[lerp(s[0][0], t[0][0]), lerp(s[0][1], t[0][1]), lerp(s[0][2], t[0][2])], lerp(s[1], t[1]), lerp(s[2], t[2]), NEAR_W]);
    }
  }
  return out;
}

/* Column-major 4x4 of projection times a row-major 3x3 rotation. */
function mvp(rot, tanH, tanV, proj = null) {
  const n = 0.01, f = 10;
  const P = proj ? Array.from(proj) : [1 / tanH, 0, 0, 0, 0, 1 / tanV, 0, 0, 0, 0, (f + n) / (n - f), -1, 0, 0, (2 * f * n) / (n - f), 0];
  const r = rot;
  const V = [r[0], r[3], r[6], 0, r[1], r[4], r[7], 0, r[2], r[5], r[8], 0, 0, 0, 0, 1];
  const M = new Float32Array(16);
  for (let c = 0; c < 4; c++) {
    for (let rr = 0; rr < 4; rr++) {
      let s = 0;
      for (let k = 0; k < 4; k++) s += P[k * 4 + rr] * V[c * 4 + k];
      M[c * 4 + rr] = s;
    }
  }
  return M;
}

/* Gives `canvas` the drawing buffer of a view `cssW` x `cssH` at `dpr`, if it differs. */
export function canvasSize(canvas, cssW, cssH, dpr) {
  const w = Math.max(1, Math.round(cssW * dpr));
  const h = Math.max(1, Math.round(cssH * dpr));
  if (canvas.width !== w || canvas.height !== h) {
    canvas.width = w;
    canvas.height = h;
  }
}

export class Renderer {
  constructor(canvas, options = {}) {
    this.canvas = canvas;
    const opts = { alpha: false, antialias: false, depth: false, stencil: false, premultipliedAlpha: false,
      preserveDrawingBuffer: false, xrCompatible: !!options.xrCompatible };
    // WebGL 2 filters across cube map faces, so the faces meet without seams.
    this.gl = canvas.getContext('webgl2', opts) || canvas.getContext('webgl', opts) || canvas.getContext('experimental-webgl', opts);
    if (!this.gl) throw new Error('WebGL is not available');
    this._setup();
  }

  /* The programs, buffers and state of a new context: at the start, and again when the
     browser gives back a context it took away (whatever was made in it is gone). */
  _setup() {
    const gl = this.gl;
    this.webgl2 = typeof WebGL2RenderingContext !== 'undefined' && gl instanceof WebGL2RenderingContext;
    this.prog = link(gl, VS, FS);
    this.aPos = gl.getAttribLocation(this.prog, 'aPos');
    this.aUv = gl.getAttribLocation(this.prog, 'aUv');
    this.u = uniforms(gl, this.prog, ['uMvp', 'uTex', 'uAlpha']);
    this.pprogs = new Map();
    this.buffer = gl.createBuffer();
    this.screenBuffer = gl.createBuffer();
    gl.bindBuffer(gl.ARRAY_BUFFER, this.screenBuffer);
    gl.bufferData(gl.ARRAY_BUFFER, new Float32Array([-1, -1, 3, -1, -1, 3]), gl.STATIC_DRAW);
    this.data = new Float32Array(5 * 6 * 256);
    gl.disable(gl.DEPTH_TEST);
    gl.disable(gl.CULL_FACE);
    this.maxTextureSize = gl.getParameter(gl.MAX_TEXTURE_SIZE);
    // Pictures may come as their planes (see createTexture) where one-channel textures can be
    // made (WebGL 2): the largest texture they fit in, else 0.
    this.planar = this.webgl2 ? this.maxTextureSize : 0;
    this.maxCubeSize = gl.getParameter(gl.MAX_CUBE_MAP_TEXTURE_SIZE);
    this.cube = null;
    this.cubeSize = 0;
    this.fbo = null;
    this.textureBytes = 0;
    this._blank = null;
    // Textures made by createTexture and not drawn yet (see prime).
    this.fresh = new Set();
    this.yuv = null;
    this.maskProg = null;
    this.primeFbo = null;
    this.primeTex = null;
  }

  /* Whether the browser has taken the context away (a phone does with a page in the
     background): nothing can be drawn or made until it gives it back. */
  lost() { return !!(this.gl.isContextLost && this.gl.isContextLost()); }

  /* After the context came back: everything made in the old one is made anew. */
  restore() {
    this._setup();
  }

  /* A texture of a picture: an image, bitmap or frame, or (where `planar` allows) its planes,
     { planes: Y, Cb and Cr rows, width, height }, which the GPU turns into RGB. */
  createTexture(source) {
    if (source && source.planes) return this._planesTexture(source);
    const gl = this.gl;
    const tex = gl.createTexture();
    gl.bindTexture(gl.TEXTURE_2D, tex);
    gl.pixelStorei(gl.UNPACK_FLIP_Y_WEBGL, false);
    gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGB, gl.RGB, gl.UNSIGNED_BYTE, source);
    this._params2d();
    this.fresh.add(tex);
    return tex;
  }

  _planesTexture({ planes, width, height }) {
    const gl = this.gl;
    if (!this.yuv) {
      const prog = link(gl, PVS, YFS, { aPos: this.aPos });
      this.yuv = { prog, aPos: gl.getAttribLocation(prog, 'aPos'), u: uniforms(gl, prog, ['uPlanes', 'uSize']), fbo: gl.createFramebuffer() };
    }
    const y = this.yuv;
    const src = gl.createTexture();
    gl.bindTexture(gl.TEXTURE_2D, src);
    gl.pixelStorei(gl.UNPACK_ALIGNMENT, 1);
    gl.texImage2D(gl.TEXTURE_2D, 0, gl.R8, width, 3 * height, 0, gl.RED, gl.UNSIGNED_BYTE, planes);
    gl.pixelStorei(gl.UNPACK_ALIGNMENT, 4);
    // Each target pixel reads its own texel of each plane, never a blend across two planes.
    this._params2d(gl.NEAREST);
    const tex = gl.createTexture();
    gl.bindTexture(gl.TEXTURE_2D, tex);
    gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, width, height, 0, gl.RGBA, gl.UNSIGNED_BYTE, null);
    this._params2d();
    gl.bindFramebuffer(gl.FRAMEBUFFER, y.fbo);
    gl.framebufferTexture2D(gl.FRAMEBUFFER, gl.COLOR_ATTACHMENT0, gl.TEXTURE_2D, tex, 0);
    gl.viewport(0, 0, width, height);
    gl.disable(gl.BLEND);
    gl.useProgram(y.prog);
    gl.activeTexture(gl.TEXTURE0);
    gl.bindTexture(gl.TEXTURE_2D, src);
    gl.uniform1i(y.u.uPlanes, 0);
    gl.uniform2f(y.u.uSize, width, height);
    gl.bindBuffer(gl.ARRAY_BUFFER, this.screenBuffer);
    gl.enableVertexAttribArray(y.aPos);
    gl.vertexAttribPointer(y.aPos, 2, gl.FLOAT, false, 8, 0);
    if (this.aUv >= 0 && this.aUv !== y.aPos) gl.disableVertexAttribArray(this.aUv);
    gl.drawArrays(gl.TRIANGLES, 0, 3);
    gl.bindFramebuffer(gl.FRAMEBUFFER, null);
    // The draw keeps what it reads until it has run.
    gl.deleteTexture(src);
    this.fresh.add(tex);
    return tex;
  }

  /* A texture whose picture changes (a video frame, a pinned image with transparency). */
  createDynamicTexture() {
    const gl = this.gl;
    const tex = gl.createTexture();
    gl.bindTexture(gl.TEXTURE_2D, tex);
    gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, 1, 1, 0, gl.RGBA, gl.UNSIGNED_BYTE, new Uint8Array([0, 0, 0, 255]));
    this._params2d();
    return tex;
  }

  updateTexture(tex, source) {
    const gl = this.gl;
    gl.bindTexture(gl.TEXTURE_2D, tex);
    gl.pixelStorei(gl.UNPACK_FLIP_Y_WEBGL, false);
    try {
      gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, gl.RGBA, gl.UNSIGNED_BYTE, source);
      return true;
    } catch (e) {
      return false;
    }
  }

  _params2d(filter = this.gl.LINEAR) {
    const gl = this.gl;
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, filter);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, filter);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE);
  }

  /* Software GL puts a texture's pixels in place only when it is first drawn, so a tile that
     comes into view for the first time would add that work to the frame showing it (many at
     once when a turn first shows tiles loaded earlier). Here up to `max` textures never drawn
     yet (those of `textures` when given, else the oldest) are each drawn once into a pixel
     of their own, and the commands are sent, so the GPU does that work between frames.
     Returns how many are left. */
  prime(max, textures = null) {
    const gl = this.gl;
    if (!this.fresh.size || max <= 0) return this.fresh.size;
    if (!this.primeFbo) {
      this.primeTex = gl.createTexture();
      gl.bindTexture(gl.TEXTURE_2D, this.primeTex);
      gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, 1, 1, 0, gl.RGBA, gl.UNSIGNED_BYTE, null);
      this._params2d();
      this.primeFbo = gl.createFramebuffer();
      gl.bindFramebuffer(gl.FRAMEBUFFER, this.primeFbo);
      gl.framebufferTexture2D(gl.FRAMEBUFFER, gl.COLOR_ATTACHMENT0, gl.TEXTURE_2D, this.primeTex, 0);
    }
    const list = [];
    for (const tex of textures || this.fresh) {
      if (list.length >= max) break;
      if (this.fresh.has(tex)) list.push(tex);
    }
    if (!list.length) return this.fresh.size;
    gl.bindFramebuffer(gl.FRAMEBUFFER, this.primeFbo);
    gl.viewport(0, 0, 1, 1);
    const p = [[-1, 1, -1], [1, 1, -1], [-1, -1, -1], [1, -1, -1]];
    this._drawQuads(mvp([1, 0, 0, 0, 1, 0, 0, 0, 1], 1, 1), list.map((tex) => ({ tex, p, uv: [0, 0, 1, 1] })));
    gl.bindFramebuffer(gl.FRAMEBUFFER, null);
    gl.flush();
    return this.fresh.size;
  }

  /* Software GL builds the code for a program and a texture format on their first use: a
     tile texture of one pixel drawn now, off screen (so the page shows nothing new and
     composites nothing), has that done while the page is still loading rather than in the
     frame that first shows the panorama. */
  warm() {
    const gl = this.gl;
    const tex = gl.createTexture();
    gl.bindTexture(gl.TEXTURE_2D, tex);
    gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGB, 1, 1, 0, gl.RGB, gl.UNSIGNED_BYTE, new Uint8Array(4));
    this._params2d();
    this.fresh.add(tex);
    this.prime(1, [tex]);
    this.deleteTexture(tex);
    // And the conversion of planes, the tiles' way in where the browser decodes to planes.
    if (this.planar) this.deleteTexture(this._planesTexture({ planes: new Uint8Array(3), width: 1, height: 1 }));
  }

  deleteTexture(tex) {
    if (!tex) return;
    this.fresh.delete(tex);
    this.gl.deleteTexture(tex);
  }

  resize(cssW, cssH, dpr) {
    canvasSize(this.canvas, cssW, cssH, dpr);
  }

  _clear(color, x, y, w, h) {
    const gl = this.gl;
    gl.viewport(x, y, w, h);
    gl.enable(gl.SCISSOR_TEST);
    gl.scissor(x, y, w, h);
    gl.clearColor(color[0] / 255, color[1] / 255, color[2] / 255, 1);
    gl.clear(gl.COLOR_BUFFER_BIT);
    gl.disable(gl.SCISSOR_TEST);
  }

  /* The quad program with a mask, made on first use; it keeps the vertex layout of the
     plain one. */
  _maskProgram() {
    if (!this.maskProg) {
      const gl = this.gl;
      const prog = link(gl, VS, MFS, { aPos: this.aPos, aUv: this.aUv });
      this.maskProg = { prog, u: uniforms(gl, prog, ['uMvp', 'uTex', 'uMask', 'uAlpha']) };
    }
    return this.maskProg;
  }

  /* quads: [{ tex, p: [4 points], uv: [u0, v0, u1, v1], alpha, mask }] with corners in the
     order top-left, top-right, bottom-left, bottom-right; drawn with the matrix M. A mask
     (texture) lets its alpha through, blended. */
  _drawQuads(M, quads) {
    const gl = this.gl;
    if (!quads.length) return;
    // A quad cut by the eye plane becomes up to four triangles.
    if (this.data.length < quads.length * 60) this.data = new Float32Array(quads.length * 60 * 2);
    if (!this.firsts || this.firsts.length <= quads.length) this.firsts = new Int32Array(quads.length * 2 + 1);
    const d = this.data;
    // The first vertex of each quad's triangles (a quad wholly behind the eye has none).
    const first = this.firsts;
    let o = 0;
    const put = (p, u, v) => { d[o++] = p[0]; d[o++] = p[1]; d[o++] = p[2]; d[o++] = u; d[o++] = v; };
    for (let i = 0; i < quads.length; i++) {
      const q = quads[i];
      first[i] = o / 5;
      const [a, b, c, e] = q.p;
      const [u0, v0, u1, v1] = q.uv;
      const wa = clipW(M, a), wb = clipW(M, b), wc = clipW(M, c), we = clipW(M, e);
      if (wa >= NEAR_W && wb >= NEAR_W && wc >= NEAR_W && we >= NEAR_W) {
        put(a, u0, v0); put(b, u1, v0); put(c, u0, v1); put(c, u0, v1); put(b, u1, v0); put(e, u1, v1);
        continue;
      }
      // Software GL (SwiftShader) draws a triangle with a corner on or behind the eye plane
      // with wrong texture coordinates, or not at all; cube tiles have such corners whenever
      // a face edge passes beside or above the viewer (at tilt 0, the edges at the level of
      // the eye). Such triangles are cut just in front of the eye instead.
      for (const tri of [[[a, u0, v0, wa], [b, u1, v0, wb], [c, u0, v1, wc]], [[c, u0, v1, wc], [b, u1, v0, wb], [e, u1, v1, we]]]) {
        const poly = cutTriangle(tri);
        for (let k = 1; k + 1 < poly.length; k++) {
          for (const [p, u, v] of [poly[0], poly[k], poly[k + 1]]) put(p, u, v);
        }
      }
    }
    first[quads.length] = o / 5;
    gl.useProgram(this.prog);
    gl.bindBuffer(gl.ARRAY_BUFFER, this.buffer);
    gl.bufferData(gl.ARRAY_BUFFER, d.subarray(0, o), gl.STREAM_DRAW);
    gl.enableVertexAttribArray(this.aPos);
    gl.vertexAttribPointer(this.aPos, 3, gl.FLOAT, false, 20, 0);
    gl.enableVertexAttribArray(this.aUv);
    gl.vertexAttribPointer(this.aUv, 2, gl.FLOAT, false, 20, 12);
    gl.uniformMatrix4fv(this.u.uMvp, false, M);
    gl.activeTexture(gl.TEXTURE0);
    gl.uniform1i(this.u.uTex, 0);
    let u = this.u;
    let start = 0;
    while (start < quads.length) {
      const tex = quads[start].tex;
      const alpha = quads[start].alpha === undefined ? 1 : quads[start].alpha;
      const mask = quads[start].mask || null;
      let end = start + 1;
      while (end < quads.length && quads[end].tex === tex && (quads[end].alpha === undefined ? 1 : quads[end].alpha) === alpha &&
        (quads[end].mask || null) === mask) end++;
      // Masked quads go through their own program, the rest back through the plain one.
      if (!!mask !== (u !== this.u)) {
        const p = mask ? this._maskProgram() : { prog: this.prog, u: this.u };
        gl.useProgram(p.prog);
        u = p.u;
        gl.uniformMatrix4fv(u.uMvp, false, M);
        gl.uniform1i(u.uTex, 0);
        if (mask) gl.uniform1i(u.uMask, 1);
      }
      if (mask) {
        gl.activeTexture(gl.TEXTURE1);
        gl.bindTexture(gl.TEXTURE_2D, mask);
        gl.activeTexture(gl.TEXTURE0);
      }
      if (alpha < 1 || mask) {
        gl.enable(gl.BLEND);
        gl.blendFunc(gl.SRC_ALPHA, gl.ONE_MINUS_SRC_ALPHA);
      } else if (quads[start].blend) {
        gl.enable(gl.BLEND);
        gl.blendFunc(gl.SRC_ALPHA, gl.ONE_MINUS_SRC_ALPHA);
      } else {
        gl.disable(gl.BLEND);
      }
      gl.uniform1f(u.uAlpha, alpha);
      gl.bindTexture(gl.TEXTURE_2D, tex);
      if (this.fresh.size) this.fresh.delete(tex);
      if (first[end] > first[start]) gl.drawArrays(gl.TRIANGLES, first[start], first[end] - first[start]);
      start = end;
    }
    gl.disable(gl.BLEND);
  }

  /* rot: 3x3 row-major panorama-to-view rotation. viewport: [x, y, w, h] in device pixels
     (the whole canvas when left out; the two eyes of a VR frame pass their own). */
  render(rot, tanH, tanV, quads, clearColor, viewport = null, framebuffer = null, projection = null) {
    const gl = this.gl;
    gl.bindFramebuffer(gl.FRAMEBUFFER, framebuffer);
    const [x, y, w, h] = viewport || [0, 0, this.canvas.width, this.canvas.height];
    this._clear(clearColor, x, y, w, h);
    this._drawQuads(mvp(rot, tanH, tanV, projection), quads);
  }

  /* Draws over what is there (pinned media, after the panorama). */
  overlay(rot, tanH, tanV, quads, viewport = null, framebuffer = null, projection = null) {
    const gl = this.gl;
    gl.bindFramebuffer(gl.FRAMEBUFFER, framebuffer);
    const [x, y, w, h] = viewport || [0, 0, this.canvas.width, this.canvas.height];
    gl.viewport(x, y, w, h);
    this._drawQuads(mvp(rot, tanH, tanV, projection), quads);
  }

  ensureCube(size) {
    const gl = this.gl;
    const s = Math.max(16, Math.min(size, this.maxCubeSize || 2048));
    if (this.cube && this.cubeSize === s) return s;
    if (this.cube) gl.deleteTexture(this.cube);
    this.cube = gl.createTexture();
    gl.bindTexture(gl.TEXTURE_CUBE_MAP, this.cube);
    for (let i = 0; i < 6; i++) {
      gl.texImage2D(gl.TEXTURE_CUBE_MAP_POSITIVE_X + i, 0, gl.RGBA, s, s, 0, gl.RGBA, gl.UNSIGNED_BYTE, null);
    }
    gl.texParameteri(gl.TEXTURE_CUBE_MAP, gl.TEXTURE_MIN_FILTER, gl.LINEAR);
    gl.texParameteri(gl.TEXTURE_CUBE_MAP, gl.TEXTURE_MAG_FILTER, gl.LINEAR);
    gl.texParameteri(gl.TEXTURE_CUBE_MAP, gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE);
    gl.texParameteri(gl.TEXTURE_CUBE_MAP, gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE);
    if (!this.fbo) this.fbo = gl.createFramebuffer();
    this.cubeSize = s;
    return s;
  }

  /* Draws one face of the cube map (index in WebGL's face order) from quads. */
  renderCubeFace(i, quads, clearColor) {
    const gl = this.gl;
    gl.bindFramebuffer(gl.FRAMEBUFFER, this.fbo);
    gl.framebufferTexture2D(gl.FRAMEBUFFER, gl.COLOR_ATTACHMENT0, gl.TEXTURE_CUBE_MAP_POSITIVE_X + i, this.cube, 0);
    this._clear(clearColor, 0, 0, this.cubeSize, this.cubeSize);
    this._drawQuads(mvp(CUBE_MAP_FACES[i], 1, 1), quads);
    gl.bindFramebuffer(gl.FRAMEBUFFER, null);
  }

  /* The per-pixel pass. p: { inv (view to panorama, row-major), flatInv (pan-only frame to
     panorama), tilt (radians), aspect, a: [projection, scale], b: [projection, scale], mix,
     source: 0 cube map, 1 equirectangular, 2 cube 3x2, tex (for 1 and 2), bleed (share of a
     face), half: [u offset, u scale, v offset, v scale] of the frame a source uses (one eye of
     a stereo frame; the whole frame when left out), clear: [r, g, b], shift: [x, y] where
     the view axis meets the viewport, off its centre, in half heights (a VR eye's frustum is
     off-centre; the centre when left out) }. viewport and framebuffer as for render. */
  renderProjected(p, viewport = null, framebuffer = null) {
    const gl = this.gl;
    gl.bindFramebuffer(gl.FRAMEBUFFER, framebuffer);
    const [x, y, w, h] = viewport || [0, 0, this.canvas.width, this.canvas.height];
    gl.viewport(x, y, w, h);
    gl.disable(gl.BLEND);
    const blend = p.mix > 0 && p.b[0] !== p.a[0];
    const prog = this._projProgram(p.a[0], blend ? p.b[0] : 0, p.source);
    gl.useProgram(prog.prog);
    const u = prog.u;
    gl.activeTexture(gl.TEXTURE1);
    gl.bindTexture(gl.TEXTURE_CUBE_MAP, p.source === 0 ? this.cube : null);
    gl.uniform1i(u.uCube, 1);
    gl.activeTexture(gl.TEXTURE0);
    gl.bindTexture(gl.TEXTURE_2D, p.source === 0 ? this._blankTexture() : p.tex);
    gl.uniform1i(u.uFlat, 0);
    gl.uniformMatrix3fv(u.uInv, false, new Float32Array(transpose3(p.inv)));
    gl.uniformMatrix3fv(u.uFlatInv, false, new Float32Array(transpose3(p.flatInv)));
    gl.uniform1f(u.uTilt, p.tilt);
    gl.uniform1f(u.uAspect, p.aspect);
    gl.uniform2f(u.uShift, p.shift ? p.shift[0] : 0, p.shift ? p.shift[1] : 0);
    gl.uniform2f(u.uA, p.a[0], p.a[1]);
    gl.uniform2f(u.uB, p.b[0], p.b[1]);
    gl.uniform1f(u.uMix, p.mix);
    gl.uniform3f(u.uClear, p.clear[0] / 255, p.clear[1] / 255, p.clear[2] / 255);
    gl.uniform1f(u.uBleed, p.bleed || 0);
    const half = p.half || [0, 1, 0, 1];
    gl.uniform4f(u.uHalf, half[0], half[1], half[2], half[3]);
    gl.bindBuffer(gl.ARRAY_BUFFER, this.screenBuffer);
    gl.enableVertexAttribArray(prog.aPos);
    gl.vertexAttribPointer(prog.aPos, 2, gl.FLOAT, false, 8, 0);
    if (this.aUv >= 0 && this.aUv !== prog.aPos) gl.disableVertexAttribArray(this.aUv);
    gl.drawArrays(gl.TRIANGLES, 0, 3);
  }

  /* Draws the per-pixel program of a projection (b: the one a blend goes to, 0 for none) once
     into the bottom left pixel of the screen. Software GL builds a program's pipeline at its
     first draw, and only a draw into the screen builds the one the frames use: some 50 to
     100 ms, which otherwise fall in the frame that switches projections. Call it at the start
     of a frame, which then draws over that pixel. False when it was drawn before. */
  warmProjected(a, b, source) {
    if (this.hasProjected(a, b, source)) return false;
    if (source === 0 && !this.cube) this.ensureCube(16);
    const I = [1, 0, 0, 0, 1, 0, 0, 0, 1];
    this.renderProjected({ inv: I, flatInv: I, tilt: 0, aspect: 1, a: [a, 1], b: [b || a, 1], mix: b ? 0.5 : 0, source,
      tex: source ? this._blankTexture() : null, bleed: 0, clear: [0, 0, 0] }, [0, 0, 1, 1], null);
    return true;
  }

  /* Whether that program has been drawn (in a frame or by warmProjected): a program is made
     only where it is drawn. */
  hasProjected(a, b, source) {
    return this.pprogs.has(projKey(a, b, source));
  }

  /* The per-pixel program for a projection (and the one a blend goes to) and a source. */
  _projProgram(a, b, source) {
    const key = projKey(a, b, source);
    let p = this.pprogs.get(key);
    if (!p) {
      const head = '#define PROJ_A ' + a.toFixed(1) + '\n#define PROJ_B ' + (b || a).toFixed(1) + '\n#define BLEND ' + (b ? 1 : 0) +
        '\n#define SOURCE ' + source + '\n';
      const prog = link(this.gl, PVS, head + PFS);
      p = { prog, aPos: this.gl.getAttribLocation(prog, 'aPos'),
        u: uniforms(this.gl, prog, ['uCube', 'uFlat', 'uInv', 'uFlatInv', 'uTilt', 'uAspect', 'uShift', 'uA', 'uB', 'uMix', 'uClear', 'uBleed', 'uHalf']) };
      this.pprogs.set(key, p);
    }
    return p;
  }

  _blankTexture() {
    if (!this._blank) this._blank = this.createDynamicTexture();
    return this._blank;
  }
}
