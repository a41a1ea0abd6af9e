/* WebGL drawing of textured quads that lie on the cube (or the flat plane) around the viewer.
   A flat quad on a cube face seen through a rectilinear projection is exact, so every tile is
   one quad; quads are drawn back to front in the order given (coarse levels first), so a
   tile that is not loaded yet shows the coarser image beneath it. */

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
void main() {
  gl_FragColor = vec4(texture2D(uTex, vUv).rgb, 1.0);
}`;

function compile(gl, type, src) {
  const s = gl.createShader(type);
  gl.shaderSource(s, src);
  gl.compileShader(s);
  if (!gl.getShaderParameter(s, gl.COMPILE_STATUS)) throw new Error('Shader: ' + gl.getShaderInfoLog(s));
  return s;
}

export class Renderer {
  constructor(canvas) {
    this.canvas = canvas;
    const opts = { alpha: false, antialias: false, depth: false, stencil: false, premultipliedAlpha: false, preserveDrawingBuffer: false };
    this.gl = canvas.getContext('webgl', opts) || canvas.getContext('experimental-webgl', opts);
    if (!this.gl) throw new Error('WebGL is not available');
    const gl = this.gl;
    const prog = gl.createProgram();
    gl.attachShader(prog, compile(gl, gl.VERTEX_SHADER, VS));
    gl.attachShader(prog, compile(gl, gl.FRAGMENT_SHADER, FS));
    gl.linkProgram(prog);
    if (!gl.getProgramParameter(prog, gl.LINK_STATUS)) throw new Error('Program: ' + gl.getProgramInfoLog(prog));
    this.prog = prog;
    this.aPos = gl.getAttribLocation(prog, 'aPos');
    this.aUv = gl.getAttribLocation(prog, 'aUv');
    this.uMvp = gl.getUniformLocation(prog, 'uMvp');
    this.uTex = gl.getUniformLocation(prog, 'uTex');
    this.buffer = gl.createBuffer();
    this.data = new Float32Array(5 * 6 * 256);
    gl.disable(gl.DEPTH_TEST);
    gl.disable(gl.CULL_FACE);
    this.maxTextureSize = gl.getParameter(gl.MAX_TEXTURE_SIZE);
  }

  createTexture(source) {
    const gl = this.gl;
    const tex = gl.createTexture();
    gl.bindTexture(gl.TEXTURE_2D, tex);
    gl.pixelStorei(gl.UNPACK_FLIP_Y_WEBGL, false);
    gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGB, gl.RGB, gl.UNSIGNED_BYTE, source);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.LINEAR);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.LINEAR);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE);
    return tex;
  }

  deleteTexture(tex) {
    if (tex) this.gl.deleteTexture(tex);
  }

  resize(cssW, cssH, dpr) {
    const w = Math.max(1, Math.round(cssW * dpr));
    const h = Math.max(1, Math.round(cssH * dpr));
    if (this.canvas.width !== w || this.canvas.height !== h) {
      this.canvas.width = w;
      this.canvas.height = h;
    }
  }

  /* rot: 3x3 row-major panorama-to-view rotation; quads: [{ tex, p: [4 points], uv: [u0, v0, u1, v1] }]
     with corners in the order top-left, top-right, bottom-left, bottom-right. */
  render(rot, tanH, tanV, quads, clearColor) {
    const gl = this.gl;
    gl.viewport(0, 0, this.canvas.width, this.canvas.height);
    gl.clearColor(clearColor[0] / 255, clearColor[1] / 255, clearColor[2] / 255, 1);
    gl.clear(gl.COLOR_BUFFER_BIT);
    if (!quads.length) return;
    const n = 0.01, f = 10;
    const P = [1 / tanH, 0, 0, 0, 0, 1 / tanV, 0, 0, 0, 0, (f + n) / (n - f), -1, 0, 0, (2 * f * n) / (n - f), 0];
    const r = rot;
    // Column-major 4x4 of the rotation.
    const V = [r[0], r[3], r[6], 0, r[1], r[4], r[7], 0, r[2], r[5], r[8], 0, 0, 0, 0, 1];
    const M = new Float32Array(16);
    for (let c = 0; c < 4; c++) {
      for (let rr = 0; rr < 4; rr++) {
        let s = 0;
        for (let k = 0; k < 4; k++) s += P[k * 4 + rr] * V[c * 4 + k];
        M[c * 4 + rr] = s;
      }
    }
    if (this.data.length < quads.length * 30) this.data = new Float32Array(quads.length * 30 * 2);
    const d = this.data;
    let o = 0;
    for (const q of quads) {
      const [a, b, c, e] = q.p;
      const [u0, v0, u1, v1] = q.uv;
      const verts = [[a, u0, v0], [b, u1, v0], [c, u0, v1], [c, u0, v1], [b, u1, v0], [e, u1, v1]];
      for (const [p, u, v] of verts) {
        d[o++] = p[0]; d[o++] = p[1]; d[o++] = p[2]; d[o++] = u; d[o++] = v;
      }
    }
    gl.useProgram(this.prog);
    gl.bindBuffer(gl.ARRAY_BUFFER, this.buffer);
    gl.bufferData(gl.ARRAY_BUFFER, d.subarray(0, o), gl.STREAM_DRAW);
    gl.enableVertexAttribArray(this.aPos);
    gl.vertexAttribPointer(this.aPos, 3, gl.FLOAT, false, 20, 0);
    gl.enableVertexAttribArray(this.aUv);
    gl.vertexAttribPointer(this.aUv, 2, gl.FLOAT, false, 20, 12);
    gl.uniformMatrix4fv(this.uMvp, false, M);
    gl.activeTexture(gl.TEXTURE0);
    gl.uniform1i(this.uTex, 0);
    let start = 0;
    while (start < quads.length) {
      const tex = quads[start].tex;
      let end = start + 1;
      while (end < quads.length && quads[end].tex === tex) end++;
      gl.bindTexture(gl.TEXTURE_2D, tex);
      gl.drawArrays(gl.TRIANGLES, start * 6, (end - start) * 6);
      start = end;
    }
  }
}
