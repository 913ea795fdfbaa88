/*
 * Reads a gettext PO text into a catalogue and looks translations up in it. PoReader walks the
 * text line by line and gathers keywords and continued strings in one open entry. A blank line,
 * the start of the next entry or the end of the text closes it through Finish, which checks it and
 * either reads it as the header, drops it or stores it under its key. The header's plural rule
 * later tells FindCounted which stored form to return. Malformed input throws an AssetError with
 * the line number.
 */
#include "engine/i18n/po_catalog.hpp"

#include <algorithm>
#include <stdexcept>

#include "engine/core/asset_error.hpp"

namespace engine::i18n {

namespace {

struct Entry {
    std::string context, id, idPlural;
    // hasContext tells an empty context from none at all, which matters for recognising the header
    // and for building the key.
    bool hasContext = false, fuzzy = false;
    // Sorted by form number, which lets Finish spot gaps in one pass. A map also keeps its
    // elements in place, so last stays valid when more forms are added.
    std::map<int, std::string> strs;
    std::string* last = nullptr;  // where a continuation line ("...") appends
    int line = 0;
};

class PoReader {
  public:
    // The text and the file name are kept by reference and must outlive the reader; the language
    // is taken over.
    PoReader(std::string_view text, const std::string& file, std::string language)
        : _text(text), _file(file) {
        _catalog.language = std::move(language);
    }

    // Good for one call, since the catalogue is moved out at the end.
    PoCatalog Read() {
        std::size_t at = 0;
        // The "<=" gives a text ending in a newline one last empty line; stepping to end + 1 then
        // ends the loop.
        while (at <= _text.size()) {
            std::size_t end = _text.find('\n', at);
            if (end == std::string_view::npos)
                end = _text.size();
            ++_line;
            Line(_text.substr(at, end - at));
            at = end + 1;
        }
        // Closes the last entry when no blank line follows it; otherwise it does nothing.
        Finish();
        return std::move(_catalog);
    }

  private:
    std::string_view _text;
    const std::string& _file;
    PoCatalog _catalog;
    Entry _entry;
    bool _open = false;
    int _line = 0;

    [[noreturn]] void Fail(const std::string& what) const {
        throw AssetError(_file, "", "", "line " + std::to_string(_line) + ": " + what);
    }

    // The carriage return is included so that files with Windows line ends read the same.
    static std::string_view Trim(std::string_view s) {
        while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r'))
            s.remove_prefix(1);
        while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
            s.remove_suffix(1);
        return s;
    }

    std::string Quoted(std::string_view s) const {
        s = Trim(s);
        if (s.size() < 2 || s.front() != '"' || s.back() != '"')
            Fail("expected a text in double quotes");
        std::string out;
        for (std::size_t i = 1; i + 1 < s.size(); ++i) {
            char c = s[i];
            if (c == '"')
                Fail("a double quote inside a text must be written \\\"");
            if (c != '\\') {
                out += c;
                continue;
            }
            // After the step, i must still be before the closing quote. In "a\" the backslash is
            // at 2, so i becomes 3, the quote itself, and the text is refused.
            if (++i + 1 > s.size() - 1)
                Fail("a text ends in a lone backslash");
            switch (s[i]) {
                case 'n':
                    out += '\n';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case '"':
                    out += '"';
                    break;
                case '\\':
                    out += '\\';
                    break;
                default:
                    Fail(std::string("unknown escape \\") + s[i]);
            }
        }
        return out;
    }

    // Opens an entry or carries on with the open one. Having a msgstr marks an entry as complete,
    // so the next msgid starts a new one even without a blank line, while msgctxt followed by
    // msgid stays together.
    void Begin() {
        if (_open && !_entry.strs.empty())
            Finish();
        if (!_open) {
            _entry = Entry{};
            _entry.line = _line;
            _open = true;
        }
    }

    void Line(std::string_view raw) {
        const std::string_view line = Trim(raw);
        if (line.empty()) {
            Finish();
            return;
        }
        if (line.front() == '#') {
            if (line.starts_with("#,") && line.find("fuzzy") != std::string_view::npos) {
                // The flag comes above the msgid it belongs to, so the entry is opened here
                // already; otherwise the flag would have nowhere to go.
                Begin();
                _entry.fuzzy = true;
            }
            return;
        }
        if (line.front() == '"') {
            if (!_open || !_entry.last)
                Fail("a continued text with nothing before it");
            *_entry.last += Quoted(line);
            return;
        }
        const std::size_t space = line.find_first_of(" \t");
        const std::string_view word = line.substr(0, space);
        const std::string_view rest = space == std::string_view::npos ? "" : line.substr(space);
        if (word == "msgctxt") {
            Begin();
            _entry.hasContext = true;
            _entry.context = Quoted(rest);
            _entry.last = &_entry.context;
        } else if (word == "msgid") {
            Begin();
            _entry.id = Quoted(rest);
            _entry.last = &_entry.id;
        } else if (word == "msgid_plural") {
            if (!_open)
                Fail("msgid_plural without a msgid");
            _entry.idPlural = Quoted(rest);
            _entry.last = &_entry.idPlural;
        } else if (word == "msgstr" || word.starts_with("msgstr[")) {
            if (!_open)
                Fail("msgstr without a msgid");
            int form = 0;
            if (word != "msgstr") {
                try {
                    // Skips the seven characters of "msgstr["; std::stoi stops at the bracket, so
                    // "1]" reads as 1.
                    form = std::stoi(std::string(word.substr(7)));
                } catch (const std::exception&) {
                    Fail("malformed " + std::string(word));
                }
                if (form < 0 || word.back() != ']')
                    Fail("malformed " + std::string(word));
            }
            std::string& str = _entry.strs[form];
            str = Quoted(rest);
            _entry.last = &str;
        } else {
            Fail("unknown keyword '" + std::string(word) + "'");
        }
    }

    // The \n escapes are real newlines by now, so this splits the header text, not lines of the
    // file. Fields other than the two named here are ignored, and a rule that is not given keeps
    // its default of one form.
    void Header(const std::string& header) {
        std::size_t at = 0;
        while (at < header.size()) {
            std::size_t end = header.find('\n', at);
            if (end == std::string::npos)
                end = header.size();
            const std::string_view line(header.data() + at, end - at);
            const std::size_t colon = line.find(':');
            if (colon != std::string_view::npos) {
                const std::string_view name = line.substr(0, colon);
                const std::string_view value = Trim(line.substr(colon + 1));
                try {
                    if (name == "Plural-Forms")
                        _catalog.plural = PluralRule::Parse(value);
                    else if (name == "X-Ordinal-Forms")
                        _catalog.ordinal = PluralRule::Parse(value);
                } catch (const std::invalid_argument& e) {
                    Fail(std::string(name) + ": " + e.what());
                }
            }
            at = end + 1;
        }
    }

    void Finish() {
        if (!_open)
            return;
        _open = false;
        if (_entry.strs.empty())
            Fail("an entry without msgstr (it starts on line " + std::to_string(_entry.line) + ")");
        // Comes before the fuzzy test, so a header marked fuzzy still sets the plural rules.
        if (_entry.id.empty() && !_entry.hasContext) {
            Header(_entry.strs.begin()->second);
            return;
        }
        if (_entry.fuzzy)
            return;
        std::vector<std::string> forms;
        for (const auto& [index, text] : _entry.strs) {
            // Forms must run from 0 without gaps: with 0 and 2 given, index 2 meets a size of 1
            // and msgstr[1] is reported.
            if (index != static_cast<int>(forms.size()))
                Fail("msgstr[" + std::to_string(forms.size()) + "] is missing");
            forms.push_back(text);
        }
        const bool untranslated =
            std::all_of(forms.begin(), forms.end(), [](const std::string& s) { return s.empty(); });
        // Left out so that a lookup returns null and the caller can tell there is no translation.
        // An entry with only some forms empty is kept.
        if (untranslated)
            return;
        // Joined with the byte gettext itself uses between context and id, so a lookup with a
        // context needs a key built the same way.
        std::string key = _entry.hasContext ? _entry.context + '\x04' + _entry.id : _entry.id;
        if (!_catalog.texts.emplace(std::move(key), std::move(forms)).second)
            Fail("'" + _entry.id + "' is translated twice");
    }
};

}  // namespace

const std::string* PoCatalog::Find(std::string_view key) const {
    const auto found = texts.find(key);
    // Finish stores no entry without forms, so front() has something to return. The pointer refers
    // into the catalogue and lasts only as long as the entry does.
    return found == texts.end() ? nullptr : &found->second.front();
}

const std::string* PoCatalog::FindCounted(std::string_view key, long long n) const {
    const auto found = texts.find(key);
    if (found == texts.end())
        return nullptr;
    const auto form = static_cast<std::size_t>(plural.FormFor(n));
    // An entry may have fewer texts than the header promises: if the rule picks form 2 and only 0
    // and 1 were given, the result is null.
    return form < found->second.size() ? &found->second[form] : nullptr;
}

PoCatalog ParsePo(std::string_view text, const std::string& file, std::string language) {
    return PoReader(text, file, std::move(language)).Read();
}

}  // namespace engine::i18n
