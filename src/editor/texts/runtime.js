// The page's side of the host channel. Every message to the host goes through execHostix;
// executeInHostix is the bridge the host view injects into the page's top frame.
function execHostix(action, data) {
	return executeInHostix(action, data);
}

function resizeCKE() {
	// The body's resize arrives before CKEditor exists as well; there is nothing to fit then.
	if (typeof myCKE.resize !== 'function') {
		return;
	}
	var div = document.getElementById('gEditor_div');
	myCKE.resize(div.clientWidth, div.clientHeight);
	execHostix('ckResiz', '');
}

function messageCKE(msg) {
	execHostix(msg, '');
}

// The whole document, in one message: the host takes it or refuses it by its size.
function chunkCKE(ckData) {
	execHostix('ckData=' + ckData, '');
}

// Reports wait for a pause in the edits: serialising a large document costs far more than a
// keystroke, so a burst of edits gives one report once it is over. The pause stretches with
// what serialising this document is expected to cost, so it never takes more than a small
// share of the page's time, however large the document. The cost per character is learnt from
// CKEditor's conversions of sizeable documents, averaged; one far cheaper than expected is one
// that CKEditor answered from its cache (as it does right after a load), which says nothing of
// the next and would let a report fall between two keys of a large document.
var reportPause = 250;
var longestPause = 15000;
var reportTimer = null;
var serialiseMsPerChar = 0.0003;
// The pause the last edit started, for whoever measures the page.
var lastReportPause = reportPause;

function learnCostCKE(characters, ms) {
	if (characters < 100000) {
		return;
	}
	var perChar = ms / characters;
	if (perChar >= serialiseMsPerChar / 4) {
		serialiseMsPerChar = (serialiseMsPerChar + perChar) / 2;
	} else {
		// Still a hint: a machine far faster than the first guess gets there in time.
		serialiseMsPerChar *= 0.9;
	}
}

// Counts the changes CKEditor reports and the documents put in, so the page knows whether the
// document moved since it last handed it over.
var editCount = 0;
// The document the host last got from this page, reports and answers alike, and the count of
// edits it holds; a new document is news whatever the host had.
var sent = { count: -1, data: null };

// getData is cheap but for CKEditor's conversion of the editing frame's markup into the
// document; the last conversion is kept, so a getData of markup that has not moved since (a
// Save, a draft or a decision after a report, a report after an answer) costs no conversion.
// Within one document the conversion depends on nothing but that markup; a new document
// numbers the pieces CKEditor keeps aside (source inside attributes) afresh, so the same
// markup may stand for other text, and what was kept goes (forgetConversionCKE).
var lastConversion = { markup: null, data: null };

function forgetConversionCKE() {
	lastConversion = { markup: null, data: null };
	cancelReportCKE();
}

function keepConversionsCKE(editor) {
	var processor = editor.dataProcessor;
	var convert = processor.toDataFormat;
	processor.toDataFormat = function(html, options) {
		// Other callers (copying, widgets) convert pieces with options of their own.
		if (options !== undefined || typeof html !== 'string') {
			return convert.apply(this, arguments);
		}
		if (html === lastConversion.markup) {
			return lastConversion.data;
		}
		var started = performance.now();
		var data = convert.call(this, html);
		learnCostCKE(html.length, performance.now() - started);
		lastConversion = { markup: html, data: data };
		return data;
	};
}

function currentDataCKE() {
	rawData = myCKE.getData();
	return rawData;
}

function cancelReportCKE() {
	if (reportTimer !== null) {
		clearTimeout(reportTimer);
		reportTimer = null;
	}
	reportRun = null;
}

function reportSoonCKE() {
	cancelReportCKE();
	// A load under way reports its document once it is in; a report before that would only
	// serialise a document on its way out, in the middle of the load.
	if (loadInFlight) {
		return;
	}
	var expected = serialiseMsPerChar * rawData.length;
	lastReportPause = Math.min(Math.max(reportPause, 3 * expected), longestPause);
	reportTimer = setTimeout(reportWhenIdleCKE, lastReportPause);
}

function changedCKE() {
	++editCount;
	reportSoonCKE();
}

// The report of a burst waits until the user has left the keys and the mouse alone for the
// whole pause, not only until the last change: a key that moves the caret, a held key or a
// click changes nothing, yet a report started then would hold the next key for as long as
// serialising the document takes.
var lastInputAt = -Infinity;

function noteInputCKE() {
	lastInputAt = performance.now();
}

// The editing frame's document is new after every setData; its listeners go with it.
function watchInputCKE(doc) {
	['keydown', 'keyup', 'mousedown', 'compositionstart', 'compositionend'].forEach(function(type) {
		doc.addEventListener(type, noteInputCKE, true);
	});
}

// A run of typing is one undo step however long it is. CKEditor would also end a run at every
// 25th character, copying the whole document on that key; the run still ends, and is copied,
// when another kind of key, a click, a command or an undo comes.
function typingRunsCKE(editor) {
	if (editor.undoManager) {
		editor.undoManager.strokesLimit = Infinity;
	}
}

function reportWhenIdleCKE() {
	reportTimer = null;
	var quiet = performance.now() - lastInputAt;
	if (quiet < lastReportPause) {
		reportTimer = setTimeout(reportWhenIdleCKE, lastReportPause - quiet);
		return;
	}
	startReportCKE();
}

// A report after a rest never holds a key for long: CKEditor's conversion of a large document
// takes seconds, so it runs in slices of a few milliseconds, one per task, and a key that
// comes meanwhile waits for one slice at most. Its cheap stages take a slice each; its three
// long ones, parsing the markup, filtering the tree and writing it out, are sliced within (all
// through our patch of ckeditor.js). The report then gives way: it is dropped, and made again
// once the user rests. Only a getData of markup already converted runs in one piece, and that
// costs little.
var reportRun = null;
var reportRuns = 0;
// How long a slice may hold the page, and how many tags or nodes go between looks at the clock.
var reportSliceMs = 10;
var reportSliceEvery = 64;
// How the last report went, for whoever measures the page: each stage's time in milliseconds,
// the report's slices and the longest of them, and its time from start to converted.
var reportStageMs = [];
var reportSlices = 0;
var reportLongestSliceMs = 0;
var reportWallMs = 0;

// Slices follow each other through a message channel rather than timers: the engine holds a
// timer set from a timer for 4 ms at least, which over the slices of a large report adds up.
var reportChannel = null;

function nextSliceCKE(run) {
	if (reportChannel === null) {
		reportChannel = new MessageChannel();
		reportChannel.port1.onmessage = function(event) {
			reportSliceCKE(event.data);
		};
	}
	reportChannel.port2.postMessage(run.id);
}

// The markup getData would convert now, through CKEditor's own steps up to the conversion;
// null when it cannot be had.
function markupNowCKE(editor) {
	var processor = editor.dataProcessor;
	var convert = processor.toDataFormat;
	var markup = null;
	processor.toDataFormat = function(html) {
		markup = html;
		return '';
	};
	try {
		editor.editable().getData();
	} catch (e) {
		markup = null;
	} finally {
		processor.toDataFormat = convert;
	}
	return typeof markup === 'string' ? markup : null;
}

function startReportCKE() {
	if (sent.count === editCount) {
		return; // the host has this document already
	}
	var editor = myCKE;
	var events = editor._ && editor._.events && editor._.events.toDataFormat;
	var markup = markupNowCKE(editor);
	if (markup === null || markup === lastConversion.markup || !events) {
		reportNowCKE();
		return;
	}
	// The listeners and the data exactly as CKEditor's own conversion fires them.
	reportRun = {
		id: ++reportRuns,
		count: editCount,
		since: performance.now(),
		markup: markup,
		stages: events.listeners.slice(0),
		next: 0,
		// A stage's work spread over slices (parsing, filtering, writing), or null.
		work: null,
		workStage: 0,
		written: false,
		converted: false,
		until: 0,
		steps: 0,
		spent: 0,
		stageMs: [],
		slices: 0,
		longest: 0,
		data: {
			dataValue: markup,
			filter: editor.filter,
			context: editor.editable().getName(),
			enterMode: editor.enterMode
		}
	};
	nextSliceCKE(reportRun);
}

function reportSliceCKE(id) {
	var run = reportRun;
	if (run === null || run.id !== id) {
		return;
	}
	// The user came back, or the document moved: this report gives way.
	if (lastInputAt > run.since || editCount !== run.count) {
		reportRun = null;
		reportTimer = setTimeout(reportWhenIdleCKE, lastReportPause);
		return;
	}
	if (run.converted) {
		// CKEditor's own getData, now without a conversion to make: a slice of its own, as
		// taking the markup again costs a little.
		reportRun = null;
		reportNowCKE();
		return;
	}
	var started = performance.now();
	run.until = started + reportSliceMs;
	run.steps = 0;
	// Work spread over slices counts to the stage it belongs to.
	var stage = run.work !== null ? run.workStage : run.next;
	var outcome;
	try {
		outcome = run.work !== null || run.next < run.stages.length ? sliceOfStageCKE(run) : 'done';
	} catch (e) {
		outcome = 'failed';
	}
	var took = performance.now() - started;
	run.spent += took;
	run.stageMs[stage] = (run.stageMs[stage] || 0) + took;
	run.slices++;
	run.longest = Math.max(run.longest, took);
	reportStageMs = run.stageMs.map(Math.round);
	reportSlices = run.slices;
	reportLongestSliceMs = Math.round(run.longest);
	if (outcome === 'failed') {
		// A listener that ends or replaces the conversion: CKEditor's own getData decides.
		reportRun = null;
		reportNowCKE();
	} else if (outcome === 'more') {
		nextSliceCKE(run);
	} else if (typeof run.data.dataValue !== 'string') {
		reportRun = null;
		reportNowCKE();
	} else {
		run.converted = true;
		reportWallMs = Math.round(performance.now() - run.since);
		learnCostCKE(run.markup.length, run.spent);
		lastConversion = { markup: run.markup, data: run.data.dataValue };
		nextSliceCKE(run);
	}
}

// One slice of the conversion: the rest of a sliced stage, or the next stage. Says 'more' while
// stages are left, 'done' after the last, 'failed' when the conversion did not go as CKEditor's
// own does.
function sliceOfStageCKE(run) {
	if (run.work !== null) {
		if (run.work()) {
			run.work = null;
		}
		return 'more';
	}
	var editor = myCKE;
	var stage = run.stages[run.next];
	var value = run.data.dataValue;
	// Before the stage that writes the tree out, the tree is written in slices; that stage then
	// takes the text instead of writing the tree itself.
	if (!run.written && stage.priority >= 15 && isTreeCKE(value)) {
		run.written = true;
		run.work = writeInSlicesCKE(value, editor.dataProcessor.writer, pauseCKE(run));
		run.workStage = run.next;
		return 'more';
	}
	// The stage that filters the tree with the data processor's filter does nothing else; the
	// filtering is done in slices right after it.
	var filtering = null;
	if (stage.priority === 10 && isTreeCKE(value)) {
		var htmlFilter = editor.dataProcessor.htmlFilter;
		var filterChildren = value.filterChildren;
		value.filterChildren = function(filter, root) {
			if (filter === htmlFilter && root === true && arguments.length === 2 && filtering === null) {
				filtering = filter;
			} else {
				filterChildren.apply(value, arguments);
			}
		};
	}
	var slices = null;
	if (stage.priority === 5 && typeof value === 'string') {
		slices = {
			pause: pauseCKE(run),
			resume: null
		};
		CKEDITOR.htmlParser.fragment.htmledSlices = slices;
	}
	var stopped = false;
	var stop = function() {
		stopped = true;
	};
	var result;
	try {
		result = stage.call(editor, editor, run.data, stop, stop);
	} finally {
		CKEDITOR.htmlParser.fragment.htmledSlices = null;
		run.next++;
		if (isTreeCKE(value)) {
			// Not taken by this stage: whoever comes writes the tree.
			if (value.hasOwnProperty('writeChildrenHtml')) {
				delete value.writeChildrenHtml;
			}
			if (value.hasOwnProperty('filterChildren')) {
				delete value.filterChildren;
			}
		}
	}
	if (stopped || result !== run.data) {
		return 'failed';
	}
	if (filtering !== null) {
		run.work = filterInSlicesCKE(value, filtering, pauseCKE(run));
		run.workStage = run.next - 1;
	}
	if (slices !== null && slices.resume !== null) {
		// The parser's tree comes in slices; anyone but this stage taking it is a surprise.
		if (run.data.dataValue !== slices) {
			return 'failed';
		}
		run.work = function() {
			var tree = slices.resume();
			if (tree === null) {
				return false;
			}
			run.data.dataValue = tree;
			return true;
		};
		run.workStage = run.next - 1;
	}
	return run.next < run.stages.length || run.work !== null ? 'more' : 'done';
}

function isTreeCKE(value) {
	return value !== null && typeof value === 'object' && Array.isArray(value.children) &&
		typeof value.writeChildrenHtml === 'function';
}

// Whether a sliced stage should stop for now: looked at every so many tags or nodes, and
// never before the slice has made a step.
function pauseCKE(run) {
	return function() {
		return ++run.steps > 1 && run.steps % reportSliceEvery === 0 &&
			performance.now() >= run.until;
	};
}

// Filters a tree's children as filterChildren(filter, true) does, a slice per call, as long as
// `pause` says go on; each call says whether it has finished. An element goes through the first
// half of its filter (its name, its rules, its attributes), then its children, exactly the
// steps of its filter; any other node in one piece. A node that went, or was replaced, leaves
// its place to the next, or to what replaced it, as in filterChildren.
function filterInSlicesCKE(tree, filter, pause) {
	var element = CKEDITOR.htmlParser.element.prototype;
	var stack = [];
	function enter(node, context, root) {
		if (node.childrenFilteredBy == filter.id) {
			return;
		}
		context = node.getFilterContext(context);
		if (root && !node.parent) {
			filter.onRoot(context, node);
		}
		node.childrenFilteredBy = filter.id;
		stack.push({ node: node, context: context, next: 0 });
	}
	enter(tree, undefined, true);
	return function() {
		while (stack.length > 0) {
			if (pause()) {
				return false;
			}
			var top = stack[stack.length - 1];
			if (top.next >= top.node.children.length) {
				stack.pop();
				continue;
			}
			var child = top.node.children[top.next];
			if (child.type === CKEDITOR.NODE_ELEMENT && child.filter === element.filter) {
				var context = child.htmledFilterHead(filter, top.context);
				if (context !== false) {
					top.next++;
					if (!child.isEmpty) {
						enter(child, context, false);
					}
				}
			} else if (child.filter(filter, top.context) !== false) {
				top.next++;
			}
		}
		return true;
	};
}

// Writes a tree's children as writeChildrenHtml does, with a writer that behaves as `writer`
// does, a slice per call, as long as `pause` says go on; each call says whether it has
// finished. An element with children is written as its start tag, its children one by one, and
// its end tag, exactly the steps of its writeHtml; any other node in one piece. Once finished,
// the tree's next writeChildrenHtml with `writer` writes the text.
function writeInSlicesCKE(tree, writer, pause) {
	var element = CKEDITOR.htmlParser.element.prototype;
	var own = Object.create(writer);
	own._ = CKEDITOR.tools.extend({}, writer._); // its own state; the rules are only read
	own.reset();
	var stack = [{ node: tree, next: 0 }];
	return function() {
		while (stack.length > 0) {
			if (pause()) {
				return false;
			}
			var top = stack[stack.length - 1];
			if (top.next < top.node.children.length) {
				var child = top.node.children[top.next++];
				if (child.type === CKEDITOR.NODE_ELEMENT && child.writeHtml === element.writeHtml &&
					child.children.length > 0) {
					child.htmledWriteOpen(own);
					stack.push({ node: child, next: 0 });
				} else {
					child.writeHtml(own);
				}
			} else {
				stack.pop();
				if (stack.length > 0 && !top.node.isEmpty) {
					own.closeTag(top.node.name);
				}
			}
		}
		var html = own.getHtml(true);
		var writeChildren = tree.writeChildrenHtml;
		tree.writeChildrenHtml = function(to) {
			delete tree.writeChildrenHtml;
			if (to === writer && arguments.length === 1) {
				to.write(html);
			} else {
				writeChildren.apply(tree, arguments);
			}
		};
		return true;
	};
}

// A report that says nothing new is not sent: a loaded document is reported at once, and the
// change events that come with the load would otherwise report it again.
var loadInFlight = false;

function reportNowCKE() {
	cancelReportCKE();
	var count = editCount;
	var data = currentDataCKE();
	if (data !== sent.data) {
		chunkCKE(data);
	}
	sent = { count: count, data: data };
}

// The host asks for the document as it is now; the answer carries the host's number. The host
// takes the answer as it takes a report, so a report still waiting for the same document
// would only serialise it again: it is dropped.
function htmledReport(n) {
	var count = editCount;
	var data = currentDataCKE();
	execHostix('ckDocu=' + n + ':' + data, '');
	// A load's own report still goes: the host takes it as the new document's unedited state.
	if (!loadInFlight) {
		sent = { count: count, data: data };
		cancelReportCKE();
	}
}

// A large document comes in pieces, one script each, so the program's thread never spends long
// on one; the script of the last piece puts the whole document in. A load with a piece missing
// (the page was replaced meanwhile) or overtaken by another load is never put in. While the
// pieces come, the page says it is loading, and the document goes in only once that has had
// time to show: CKEditor holds the page for seconds with a large one.
var htmledLoad = { id: 0, pieces: [] };
var htmledHeld = null;

function htmledLoading(shown) {
	var note = document.getElementById('htmledLoading');
	if (note) {
		note.hidden = !shown;
	}
}

function htmledPiece(id, index, text) {
	if (index === 0) {
		htmledLoad = { id: id, pieces: [] };
		htmledLoading(true);
	}
	if (htmledLoad.id === id && htmledLoad.pieces.length === index) {
		htmledLoad.pieces.push(text);
	}
}

// A load that never goes in still tells the host it ended, or requests would wait for it.
function htmledDropHeld() {
	if (htmledHeld !== null) {
		htmledHeld = null;
		messageCKE('ckReady');
	}
}

function htmledLoadPieces(id, count) {
	var load = htmledLoad;
	htmledLoad = { id: 0, pieces: [] };
	htmledDropHeld();
	if (load.id !== id || load.pieces.length !== count) {
		htmledLoading(false);
		messageCKE('ckReady');
		return;
	}
	var held = { data: load.pieces.join('') };
	htmledHeld = held;
	setTimeout(function() {
		if (htmledHeld === held) {
			htmledHeld = null;
			myCKE.setData(held.data);
		}
	}, 50);
}

// A document small enough for one script; it overtakes a large one still held.
function htmledSetData(data) {
	htmledDropHeld();
	myCKE.setData(data);
}

// The folder the document's relative pictures, style sheets and fonts resolve against, as an
// address of the program's scheme; empty for a document without a file. The editing frame
// gets it with every write (config.js). A document already shown follows a new folder at once:
// its pictures, style sheets and backgrounds are asked for again from there.
var htmledBase = '';

function htmledSetBase(address) {
	if (address === htmledBase) {
		return;
	}
	htmledBase = address;
	var doc = myCKE.document && myCKE.document.$;
	if (!doc || !CKEDITOR.htmledFrameBase) {
		return;
	}
	var base = doc.querySelector('base[data-cke-temp]');
	if (!base) {
		return;
	}
	var own = doc.querySelector('base:not([data-cke-temp])');
	var href = CKEDITOR.htmledFrameBase(own && own.getAttribute('href'));
	if (href) {
		base.setAttribute('href', href);
	} else {
		base.removeAttribute('href');
	}
	var again = function(selector, name) {
		// Set afresh, not to the same text: the engine asks again only for a changed value.
		[].forEach.call(doc.querySelectorAll(selector), function(element) {
			var value = element.getAttribute(name);
			element.removeAttribute(name);
			element.setAttribute(name, value);
		});
	};
	again('img[src], source[src], video[src], audio[src], input[src]', 'src');
	again('link[href]', 'href');
	again('[style*="url"]', 'style');
	again('[background]', 'background');
	[].forEach.call(doc.querySelectorAll('style'), function(style) {
		style.textContent = style.textContent;
	});
}

// What assistive technology calls the document being edited: CKEditor's title, which names the
// editing frame and its body (never the saved document: getData leaves the label out). The
// page's own title stays as it is.
var htmledName = '';

function htmledSetName(name) {
	htmledName = name;
	if (myCKE.status === undefined) {
		return; // CKEditor is not made yet; it takes the name as its title when it is
	}
	myCKE.title = name;
	var frame = document.querySelector('iframe.cke_wysiwyg_frame');
	if (frame) {
		frame.setAttribute('title', name);
	}
	var doc = myCKE.document && myCKE.document.$;
	if (doc && doc.body) {
		doc.body.setAttribute('aria-label', name);
	}
}

function myCKEscrollTop() {
	var range = myCKE.createRange();
	range.moveToPosition(range.root, CKEDITOR.POSITION_BEFORE_START);
	range.select();
	range.scrollIntoView();
}

function myCKEscrollBottom() {
	var range = myCKE.createRange();
	range.moveToPosition(range.root, CKEDITOR.POSITION_AFTER_END);
	range.select();
	range.scrollIntoView();
}

var myCKE = {};
var rawData = '';
// Where the user is, for a page built anew around the same document (a new skin): the
// selection as node addresses, which hold in the same document, and the editing frame's
// scroll position.
function htmledSendPlace() {
	var place = { x: 0, y: 0, marks: null };
	try {
		var frame = myCKE.window.$;
		place.x = frame.scrollX;
		place.y = frame.scrollY;
		var selection = myCKE.getSelection();
		if (selection) {
			place.marks = selection.createBookmarks2(true);
		}
	} catch (e) {
	}
	execHostix('ckPlace' + JSON.stringify(place), '');
}

// The place comes back through the host, which does not read it; it is checked here. Put back
// once CKEditor is ready, with the focus, and the scroll position last, as the selection may
// have scrolled.
function htmledRestorePlace(text) {
	var place = null;
	try {
		place = JSON.parse(text);
	} catch (e) {
		return;
	}
	if (place === null || typeof place !== 'object') {
		return;
	}
	function apply() {
		try {
			myCKE.focus();
			if (Array.isArray(place.marks) && place.marks.length > 0) {
				myCKE.getSelection().selectBookmarks(place.marks);
			}
		} catch (e) {
		}
		try {
			myCKE.window.$.scrollTo(Number(place.x) || 0, Number(place.y) || 0);
		} catch (e) {
		}
	}
	if (myCKE.status === 'ready') {
		setTimeout(apply, 0);
	} else {
		myCKE.once('instanceReady', function() {
			setTimeout(apply, 0);
		});
	}
}
