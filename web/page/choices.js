// The choice of a program or an explorer: a list of tabs, as the ARIA authoring practices'
// tabs with manual activation have it. The arrows, Home and End move the focus among the choices
// and start nothing; Enter, Space or a click chooses.
(function (exports) {
    "use strict";

    // list: the element with role="tablist" whose buttons (role="tab", data-view) are the
    // choices; chose(view): the person chose one.
    function createChoices(list, chose) {
        const tabs = Array.from(list.querySelectorAll('[role="tab"]'));
        const views = tabs.map((tab) => tab.dataset.view);
        list.addEventListener("click", (event) => {
            const tab = event.target.closest('[role="tab"]');
            if (tab) chose(tab.dataset.view);
        });
        list.addEventListener("keydown", (event) => {
            const at = tabs.indexOf(document.activeElement);
            if (at < 0 || event.altKey || event.ctrlKey || event.metaKey) return;
            const to = {
                ArrowLeft: (at + tabs.length - 1) % tabs.length,
                ArrowRight: (at + 1) % tabs.length,
                Home: 0,
                End: tabs.length - 1,
            }[event.key];
            if (to === undefined) return;
            event.preventDefault();
            for (const tab of tabs) tab.tabIndex = -1;
            tabs[to].tabIndex = 0;
            tabs[to].focus();
        });

        // Shows `view` chosen: its tab selected and the one the Tab key reaches.
        function show(view) {
            for (const tab of tabs) {
                const selected = tab.dataset.view === view;
                tab.setAttribute("aria-selected", String(selected));
                if (!list.contains(document.activeElement)) tab.tabIndex = selected ? 0 : -1;
            }
        }

        return { views, show };
    }

    exports.createChoices = createChoices;
})(typeof module === "object" ? module.exports : (globalThis.osdemos ??= {}));
