// What the page itself says to the player when the game cannot run here, in the player's
// language: a plain panel over the canvas, never a blank page. Used by bridge.js.
(function (root) {
    'use strict';

    const TEXTS = {
        noGraphics: {
            en: 'The game cannot start: this browser does not draw with WebGL. ' +
                'Turn on hardware acceleration in its settings or open the game in another browser.',
            ru: 'Игра не может запуститься: этот браузер не поддерживает WebGL. ' +
                'Включите аппаратное ускорение в его настройках или откройте игру в другом браузере.',
            tr: 'Oyun başlatılamıyor: bu tarayıcı WebGL ile çizim yapmıyor. ' +
                'Ayarlarından donanım hızlandırmayı açın veya oyunu başka bir tarayıcıda açın.',
        },
        noPortal: {
            en: 'The game portal cannot be reached. Check your connection and try again.',
            ru: 'Не удаётся связаться с игровой платформой. Проверьте подключение и попробуйте ещё раз.',
            tr: 'Oyun platformuna ulaşılamıyor. Bağlantınızı kontrol edip yeniden deneyin.',
        },
        otherTab: {
            en: 'The game is open in another tab. Play there, or close it and the game starts here.',
            ru: 'Игра открыта в другой вкладке. Играйте там или закройте её, и игра запустится здесь.',
            tr: 'Oyun başka bir sekmede açık. Orada oynayın ya da o sekmeyi kapatın, oyun burada başlasın.',
        },
        retry: {en: 'Try again', ru: 'Повторить', tr: 'Yeniden dene'},
    };

    // "ru", "tr" or "en" from a language code such as "ru-RU"; anything else is English.
    function languageOf(code) {
        const short = String(code || '').slice(0, 2).toLowerCase();
        return short === 'ru' || short === 'tr' ? short : 'en';
    }

    function text(key, lang) {
        const entry = TEXTS[key];
        return entry ? entry[languageOf(lang)] || entry.en : '';
    }

    // One panel at a time; showing another key replaces it, and a new language retells it.
    function createMessages(doc) {
        let panel = null;
        let shown = null;
        let lang = 'en';
        let onRetry = null;

        function render() {
            if (!shown) return;
            if (!panel) {
                panel = doc.createElement('div');
                panel.id = 'page-message';
                panel.setAttribute('role', 'alert');
                doc.body.appendChild(panel);
            }
            panel.textContent = '';
            const line = doc.createElement('p');
            line.textContent = text(shown, lang);
            panel.appendChild(line);
            if (onRetry) {
                const button = doc.createElement('button');
                button.textContent = text('retry', lang);
                button.addEventListener('click', onRetry);
                panel.appendChild(button);
            }
            doc.documentElement.classList.add('page-message');
        }

        return {
            show: function (key, retry) {
                shown = key;
                onRetry = retry || null;
                render();
            },
            hide: function () {
                shown = null;
                if (panel) panel.remove();
                panel = null;
                doc.documentElement.classList.remove('page-message');
            },
            language: function (code) {
                lang = languageOf(code);
                render();
            },
            shown: function () { return shown; },
        };
    }

    const api = {createMessages: createMessages, languageOf: languageOf, text: text, TEXTS: TEXTS};
    if (typeof module === 'object' && module.exports) module.exports = api;
    else root.VornPageMessages = api;
})(typeof self !== 'undefined' ? self : this);
