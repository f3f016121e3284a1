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
if (debug) {
	messageCKE('JS intialized with event JavaScriptRequest');
}
