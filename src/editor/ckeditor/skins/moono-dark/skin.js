/*
 * moono-dark: moono-lisa's layout and images with a dark palette of ours.
 *
 * CKEditor loads a skin's skin.js whenever the skin asked for differs from the one compiled into
 * ckeditor.js (moono-lisa), so this file must exist: without it every part load of the skin
 * fails its script request first. It only registers the skin's name and the browser-specific
 * stylesheets it ships; the colours live in editor.css and dialog.css.
 *
 * The colour function for config.uiColor stays moono-lisa's (already defined by ckeditor.js);
 * the editor never sets uiColor.
 */
CKEDITOR.skin.name = 'moono-dark';
CKEDITOR.skin.ua_editor = 'ie,iequirks,ie8,gecko';
CKEDITOR.skin.ua_dialog = 'ie,iequirks,ie8';
