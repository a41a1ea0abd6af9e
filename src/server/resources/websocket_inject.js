// Live reload: registers the page with the preview server's WebSocket and
// reloads it (keeping the player's state) or moves it when asked.
// Lines that begin with two slashes are dropped when the script is injected.
var fhWebSocket = null;
function fhCreateWebSocket() {
	try {
// Pages served over TLS need a TLS WebSocket: browsers block ws:// there.
		var scheme = (window.location.protocol === "https:") ? "wss://" : "ws://";
		fhWebSocket = new WebSocket(scheme + window.location.hostname + ":" + "${FH_WSPORT}");
		fhWebSocket.onopen = function() {
			fhWebSocket.send(JSON.stringify({ "action": "register", "folder": "${FH_PREFIX}" }));
		};
		fhWebSocket.onclose = function() {
		};
		fhWebSocket.onmessage = function(event) {
			var msg = JSON.parse(event.data);
			if (msg.action === "reload") {
				try {
					localStorage.setItem("hlvrState", JSON.stringify(pano.getPlayerState()));
				} catch (e) {
					console.log(e);
				}
				setTimeout(function() { location.reload(); }, 0);
				fhWebSocket.send(JSON.stringify({ "status": "ok" }));
			} else if (msg.action === "goto") {
				console.log(msg.url);
				setTimeout(function() { location.assign(msg.url); }, 0);
				fhWebSocket.send(JSON.stringify({ "status": "ok" }));
			}
		};
	} catch (e) {
		console.log(e);
	}
}
window.addEventListener("load", function() {
	fhCreateWebSocket();
	try {
		var text = localStorage.getItem("hlvrState");
		localStorage.removeItem("hlvrState");
		if (text) {
			var state = JSON.parse(text);
			if (state.currentNode) {
				pano.startNode = state.currentNode;
			}
			pano.addListener("configloaded", function() {
				pano.setPlayerState(state);
			});
		}
	} catch (e) {
		console.log(e);
	}
});
