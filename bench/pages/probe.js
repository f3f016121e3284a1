// Times where a key's work goes in the page, for typing_bench --probe (never in a timed run:
// the probes cost time themselves). Per key: each phase of the key's events (from the editing
// frame window's first capturing listener to its last bubbling one), CKEditor's events fired
// meanwhile (inclusive, so nested events count in both), getData, and the frame that shows
// the key: from the key to its animation frame, and from there to the first task after the
// frame (the engine's style, layout and paint). probeReport() gives the medians as JSON.
(function() {
	var editor = window.myCKE && myCKE.document ? myCKE : null;
	var d = editor ? editor.document.$ : document.getElementById('f').contentDocument;
	var w = d.defaultView;
	var now = function() { return performance.now(); };
	var keys = [];
	var current = null;
	// Where the first of these events per run came from.
	var stacks = {};
	function add(name, ms) {
		if (current) {
			current[name] = (current[name] || 0) + ms;
		}
	}
	['keydown', 'keypress', 'beforeinput', 'input', 'keyup'].forEach(function(type) {
		var start = 0;
		w.addEventListener(type, function() {
			if (type === 'keydown') {
				var key = { start: now() };
				current = key;
				keys.push(key);
				w.requestAnimationFrame(function() {
					var frame = now();
					key['key -> frame'] = frame - key.start;
					setTimeout(function() { key['frame (style, layout, paint)'] = now() - frame; }, 0);
				});
			}
			start = now();
		}, true);
		w.addEventListener(type, function() { add('on ' + type, now() - start); }, false);
	});
	function wrap(owner, label) {
		var fire = owner.fire;
		owner.fire = function(name) {
			if (current && (name === 'lockSnapshot' || name === 'selectionCheck') && !stacks[name]) {
				stacks[name] = new Error().stack;
			}
			var started = now();
			try {
				return fire.apply(this, arguments);
			} finally {
				add(label + name, now() - started);
			}
		};
	}
	if (editor) {
		wrap(CKEDITOR.dom.domObject.prototype, 'dom ');
		wrap(editor, 'editor ');
		var getData = editor.getData;
		editor.getData = function() {
			var started = now();
			try {
				return getData.apply(this, arguments);
			} finally {
				add('getData', now() - started);
			}
		};
		var getSnapshot = editor.getSnapshot;
		editor.getSnapshot = function() {
			var started = now();
			try {
				return getSnapshot.apply(this, arguments);
			} finally {
				add('getSnapshot', now() - started);
			}
		};
	}
	// One getData, timed by its stages: the raw markup, parsing it into CKEditor's tree, the
	// filters, and writing the tree out.
	window.probeGetData = function() {
		if (!editor) {
			return '';
		}
		var times = {};
		function time(owner, name, label) {
			var original = owner[name];
			owner[name] = function() {
				var started = now();
				try {
					return original.apply(this, arguments);
				} finally {
					times[label] = (times[label] || 0) + now() - started;
				}
			};
			return function() { owner[name] = original; };
		}
		var undo = [
			time(CKEDITOR.htmlParser.fragment, 'fromHtml', 'parse'),
			time(CKEDITOR.htmlParser.filter.prototype, 'applyTo', 'filter'),
			time(CKEDITOR.htmlParser.fragment.prototype, 'writeHtml', 'write'),
			time(CKEDITOR.dom.element.prototype, 'getOuterHtml', 'raw markup')
		];
		// A conversion the page kept would answer without converting.
		if (window.lastConversion) {
			window.lastConversion = { markup: null, data: null };
		}
		var started = now();
		var length = editor.getData().length;
		times.getData = now() - started;
		undo.forEach(function(f) { f(); });
		for (var n in times) {
			times[n] = Math.round(times[n]);
		}
		times.characters = length;
		// The filter pass over one tree, in one piece and walked as a report slices it.
		if (typeof window.filterInSlicesCKE === 'function') {
			var markup = markupNowCKE(editor);
			var processor = editor.dataProcessor;
			var tree = CKEDITOR.htmlParser.fragment.fromHtml(markup, 'body');
			var at = now();
			tree.filterChildren(processor.htmlFilter, true);
			times['filter pass, one piece'] = Math.round(now() - at);
			tree = CKEDITOR.htmlParser.fragment.fromHtml(markup, 'body');
			at = now();
			window.filterInSlicesCKE(tree, processor.htmlFilter, function() { return false; })();
			times['filter pass, walked'] = Math.round(now() - at);
		}
		// The stages of the page's last report after a rest, each a task of its own.
		if (Array.isArray(window.reportStageMs)) {
			times['report stages'] = window.reportStageMs.join(' ');
			times['report slices'] = window.reportSlices;
			times['report longest slice'] = window.reportLongestSliceMs;
			times['report start to converted'] = window.reportWallMs;
		}
		return JSON.stringify(times);
	};
	window.probeReport = function() {
		var names = {};
		keys.forEach(function(k) { for (var n in k) { if (n !== 'start') names[n] = true; } });
		var out = {};
		Object.keys(names).sort().forEach(function(n) {
			var values = keys.map(function(k) { return k[n] || 0; }).sort(function(a, b) { return a - b; });
			out[n] = { median: Math.round(values[values.length >> 1] * 10) / 10,
				max: Math.round(values[values.length - 1] * 10) / 10 };
		});
		out.keys = keys.length;
		out.stacks = stacks;
		return JSON.stringify(out);
	};
	return 'probing';
})()
