/* Loads the map libraries' style sheets into the skinned test page before the skin builds its maps;
   "?cluster" after the script's name adds the cluster group's. */
document.write('<link rel="stylesheet" href="3rdparty/leaflet/leaflet.css">');
if (document.currentScript && document.currentScript.src.indexOf('?cluster') >= 0) {
  document.write('<link rel="stylesheet" href="3rdparty/leaflet_markercluster/MarkerCluster.css">'
    + '<link rel="stylesheet" href="3rdparty/leaflet_markercluster/MarkerCluster.Default.css">');
}
