/* Loads the map libraries' style sheets into the skinned test page before the skin builds its maps. */
document.write('<link rel="stylesheet" href="3rdparty/leaflet/leaflet.css">'
  + '<link rel="stylesheet" href="3rdparty/leaflet_markercluster/MarkerCluster.css">'
  + '<link rel="stylesheet" href="3rdparty/leaflet_markercluster/MarkerCluster.Default.css">');
