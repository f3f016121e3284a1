// The host bridge, injected before any script of the page runs. Only the page itself talks to
// the host: CKEditor's editing frame and frames inside a document get no bridge.
(function() {
	if (window !== window.top) {
		return;
	}
	var handler = window.webkit.messageHandlers.%handler%;
	window.executeInHostix = function(name, data) {
		handler.postMessage(String(name));
		return '';
	};
})();
