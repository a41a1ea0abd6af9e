/* The calls skins and pages make of the player's parts, passed on to the part that holds the
   concern: the stage, the camera, the input, the media commands, the polygon styles, the
   gyroscope, the transitions and the clips. Copied onto the player (see halvoraplayer.js):
   `this` is the player. */

export class PartCalls {
  /* Something on screen changed: the next frame draws the view again. */
  invalidate() { this.stage.invalidate(); }
  // Whether the node's view has been complete.
  get _imagesReadyFired() { return this.stage._imagesReadyFired; }

  // Read by pages and tests that wait for the view to settle.
  get state() { return this.camera.state; }
  get defaultView() { return this.camera.defaultView; }
  get anim() { return this.camera.anim; }
  get projAnim() { return this.camera.projAnim; }
  get velocity() { return this.camera.velocity; }
  get autorotate() { return this.camera.autorotate; }
  // Skin positions follow the pointer.
  get mouse() { return this.input.mouse; }
  get media() { return this.sound.media; }
  // What the media layer asks of the media commands.
  get _overallVolume() { return this.sound._overallVolume; }
  _soundsRefused(asked) { return this.sound._soundsRefused(asked); }
  _soundGestures() { return this.sound._gestures; }
  _soundsAllowed() { this.sound._soundsAllowed(); }
  _takeMuted(el) { this.sound._takeMuted(el); }
  _audioContext() { return this.sound._audioContext(); }

  getPolygonMode() { return this.polys.mode; }
  changePolygonMode(mode, second) { this.polys.changeMode(mode, second); }
  changePolyHotspotColor(id, bg, bgAlpha, border, borderAlpha) { this.polys.setColor(id, bg, bgAlpha, border, borderAlpha); }
  showOnePolyHotspot(id) { this.polys.show(id, true); }
  hideOnePolyHotspot(id) { this.polys.show(id, false); }
  toggleOnePolyHotspot(id) { this.polys.show(id); }

  getPan() { return this.camera.getPan(); }
  getPanN() { return this.camera.getPanN(); }
  getPanNorth() { return this.camera.getPanNorth(); }
  getTilt() { return this.camera.getTilt(); }
  getRoll() { return this.camera.getRoll(); }
  getFov() { return this.camera.getFov(); }
  getVFov() { return this.camera.getVFov(); }
  getHFov() { return this.camera.getHFov(); }
  getDFov() { return this.camera.getDFov(); }
  getProjection() { return this.camera.getProjection(); }
  getIsAutorotating() { return this.camera.getIsAutorotating(); }
  changePanLog(d) { this.camera.changePanLog(d); }
  changeTiltLog(d) { this.camera.changeTiltLog(d); }
  changeFovLog(d) { this.camera.changeFovLog(d); }
  setPanTiltFov(pan, tilt, fov) { this.camera.setPanTiltFov(pan, tilt, fov); }
  setPan(p) { this.camera.setPan(p); }
  setTilt(t) { this.camera.setTilt(t); }
  setFov(f) { this.camera.setFov(f); }
  moveTo(pan, tilt, fov, speed, roll, projection) { this.camera.moveTo(pan, tilt, fov, speed, roll, projection); }
  moveToEx(p) { this.camera.moveToEx(p); }
  moveToDefaultView(speed) { this.camera.moveToDefaultView(speed); }
  moveToDefaultViewEx(speed, timing) { this.camera.moveToDefaultViewEx(speed, timing); }
  setDefaultView() { this.camera.setDefaultView(); }
  setProjection(p) { this.camera.setProjection(p); }
  changeProjectionEx(p, duration) { this.camera.changeProjectionEx(p, duration); }
  changeProjection(p, duration) { this.camera.changeProjection(p, duration); }
  startAutorotate(speed, delay, returnToHorizon) { this.camera.startAutorotate(speed, delay, returnToHorizon); }
  stopAutorotate() { this.camera.stopAutorotate(); }
  toggleAutorotate() { this.camera.toggleAutorotate(); }
  pauseAutorotate() { this.camera.pauseAutorotate(); }
  resumeAutorotate() { this.camera.resumeAutorotate(); }
  setAutorotateNodeFilter(f) { this.camera.setAutorotateNodeFilter(f); }

  getUseGyro() { return this.gyro.getUseGyro(); }
  getGyroAvailable() { return this.gyro.getGyroAvailable(); }
  setUseGyro(v) { this.gyro.setUseGyro(v); }

  setTransition(t) { this.transitions.setTransition(t); }

  startAnimation(name) { this.clips.startAnimation(name); }
  resumeAnimation(name) { this.clips.resumeAnimation(name); }
  pauseAnimation() { this.clips.pauseAnimation(); }
  stopAnimation() { this.clips.stopAnimation(); }
  getIsAnimating() { return this.clips.getIsAnimating(); }

  registerVideoElement(id, el) { return this.sound.registerVideoElement(id, el); }
  getMediaObject(id) { return this.sound.getMediaObject(id); }
  getMediaBufferSourceObject(id) { return this.sound.getMediaBufferSourceObject(id); }
  isPlaying(id) { return this.sound.isPlaying(id); }
  playSound(id, loop) { this.sound.playSound(id, loop); }
  pauseSound(id) { this.sound.pauseSound(id); }
  stopSound(id) { this.sound.stopSound(id); }
  playPauseSound(id, loop) { this.sound.playPauseSound(id, loop); }
  playStopSound(id, loop) { this.sound.playStopSound(id, loop); }
  activateSound(id, v) { this.sound.activateSound(id, v); }
  soundGetTime(id) { return this.sound.soundGetTime(id); }
  soundSetTime(id, t) { this.sound.soundSetTime(id, t); }
  soundSetPlaybackRate(id, r) { this.sound.soundSetPlaybackRate(id, r); }
  setMediaVisibility(id, v, ms) { this.sound.setMediaVisibility(id, v, ms); }
  setVolume(id, v) { this.sound.setVolume(id, v); }
  changeVolume(id, d) { this.sound.changeVolume(id, d); }
  mute(id) { this.sound.mute(id); }
  unmute(id) { this.sound.unmute(id); }
  toggleMuted(id) { this.sound.toggleMuted(id); }
  isMuted() { return this.sound.isMuted(); }
  startAutoplayMedia() { this.sound.startAutoplayMedia(); }
  getHasSounds() { return this.sound.getHasSounds(); }
  getSoundsPermitted() { return this.sound.getSoundsPermitted(); }
  videoPanoPlay() { this.sound.videoPanoPlay(); }
  videoPanoPause() { this.sound.videoPanoPause(); }
  videoPanoStop() { this.sound.videoPanoStop(); }
  getVideoPanoTime() { return this.sound.getVideoPanoTime(); }
  setVideoPanoTime(t) { this.sound.setVideoPanoTime(t); }
}
