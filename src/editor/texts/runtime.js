// The page's side of the host channel. Every message to the host goes through execHostix;
// executeInHostix is the bridge the host view injects into the page's top frame.
function execHostix(action, data) {
	return executeInHostix(action, data);
}

Number.prototype.pad = function(size) {
	var s = String(this);
	var width = size || 2;
	while (s.length < width) {
		s = '0' + s;
	}
	return s;
};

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
	if (eventUsed == 'JavaScriptRequest') {
		execHostix(msg, '');
	} else {
		%jsvar% = msg;
	}
}

function chunkCKE(ckData) {
	const useChunks = %chunks%;
	const maxSize = %chunkSize%;
	const pads = 4;
	if (eventUsed == 'JavaScriptRequest') {
		execHostix('ckData=' + ckData, '');
	} else if (!useChunks || ckData.length < maxSize) {
		%jsvar% = 'ckData=' + ckData;
	} else {
		var numChunks = Math.ceil(ckData.length / maxSize);
		%jsvar% = 'ckChunkInit=' + numChunks.pad(pads);
		for (var c = 0; c < numChunks; c++) {
			%jsvar% = 'ckChunk' + c.pad(pads) + '=' + ckData.substr(c * maxSize, maxSize);
		}
		%jsvar% = 'ckChunkSent=' + numChunks.pad(pads);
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
var debug = %debug%;
var eventUsed = '%jsvar%';
if (debug) {
	messageCKE('JS intialized with event ' + eventUsed);
}
