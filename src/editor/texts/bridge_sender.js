// executeInHostix, as the page's own scripts see it, injected into the page's top frame before
// any of them runs. It only hands the message to the host bridge, which lives in the program's
// own script world and takes messages whose source is this page alone (bridge.js).
(function() {
	if (window !== window.top) {
		return;
	}
	var mark = '%mark%';
	var postMessage = window.postMessage.bind(window);
	window.executeInHostix = function(name, data) {
		postMessage(mark + String(name), '*');
		return '';
	};
})();
