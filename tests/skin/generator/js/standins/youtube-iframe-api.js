/* A recording stand-in of the YouTube IFrame Player API for the browser checks (the service cannot
   be reached from a test machine). Every player the page makes is kept in standins.youtube with
   the node or id it was given and its options; like the real script it announces itself through
   onYouTubeIframeAPIReady, here once the page has loaded. */
window.standins = window.standins || {};
window.standins.youtube = [];
window.YT = {
  Player: function (node, options) {
    window.standins.youtube.push({ node, options });
  },
};
window.addEventListener('load', () => { if (typeof window.onYouTubeIframeAPIReady === 'function') window.onYouTubeIframeAPIReady(); });
