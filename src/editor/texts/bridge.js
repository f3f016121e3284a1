// The host bridge, injected before any script of the page runs, into the page's top frame only
// and in a script world of the program's own. The engine's message handler exists in that
// world alone, so no script of any page or frame can reach it; the page's own scripts hand
// their messages over with window.postMessage, and only a message whose source is the top
// page itself is taken. A frame's message names that frame as its source and is dropped.
//
// The bridge also keeps what reaches the host bounded, whoever calls it. Messages wait here
// and go out together on a later task: of the kinds that only report the page's state, the
// newest replaces one still waiting; other messages wait in order up to a bound, beyond which
// they are dropped; a message longer than the host takes goes out as "ckLimit" alone; and
// after a batch of some size the next one waits a little, so the host's thread keeps time for
// the user whatever a loop of calls asks of it.
(function() {
	if (window !== window.top) {
		return;
	}
	var handler = window.webkit.messageHandlers.%handler%;
	var post = handler.postMessage.bind(handler);
	var limit = %limit%;
	var mark = '%mark%';
	var latestOnly = {
		'ckResiz': true,
		'ckData=': true,
		'ckVers=': true,
		'ckPrint': true,
		'ckLimit': true
	};
	var maxWaiting = 256;
	var largeBatch = 1024 * 1024;
	var pauseAfterLarge = 100;
	var waiting = [];
	var scheduled = false;
	var lastLargeAt = -Infinity;

	function flush() {
		scheduled = false;
		var batch = waiting;
		waiting = [];
		var size = 0;
		for (var i = 0; i < batch.length; i++) {
			post(batch[i]);
			size += batch[i].length;
		}
		if (size >= largeBatch) {
			lastLargeAt = Date.now();
		}
	}

	function schedule() {
		if (scheduled) {
			return;
		}
		scheduled = true;
		var wait = Math.max(0, lastLargeAt + pauseAfterLarge - Date.now());
		setTimeout(flush, wait);
	}

	function take(name) {
		var message = name;
		if (message.length > limit) {
			message = 'ckLimit';
		}
		var key = message.substring(0, 7);
		if (latestOnly[key] === true) {
			for (var i = 0; i < waiting.length; i++) {
				if (waiting[i].substring(0, 7) === key) {
					waiting.splice(i, 1);
					break;
				}
			}
		} else if (waiting.length >= maxWaiting) {
			return;
		}
		waiting.push(message);
		schedule();
	}

	window.addEventListener('message', function(event) {
		if (event.source !== window || typeof event.data !== 'string' ||
			event.data.substring(0, mark.length) !== mark) {
			return;
		}
		event.stopImmediatePropagation();
		take(event.data.substring(mark.length));
	}, true);
})();
