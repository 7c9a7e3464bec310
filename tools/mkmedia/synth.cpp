/*
 * Parses sound recipes and renders them into 16-bit samples. parse_sounds fills a book with
 * settings shared by all sounds and with sounds built from layers. render_sound then adds a
 * sound's layers into one floating-point mix, fades both ends, measures the loudest stretch and
 * scales the whole to the book's loudness. Sines, powers and logarithms come from short series
 * defined here. The renderer relies on the ranges that the parser has enforced, so a book should
 * be rendered only after a successful parse.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

namespace {

const double PI = 3.14159265358979323846;
// Converts between powers of e and powers of 2: e^v equals synth_exp2(v / LN2), which is how the
// low-pass in render_layer uses it.
const double LN2 = 0.69314718055994530942;

std::string at_line(size_t index)
{
    return "line " + std::to_string(index + 1) + ": ";
}

bool parse_number(const std::string &text, double &value)
{
    std::istringstream in(text);
    in >> value;
    // The number must be finite and fill the whole text, so "0.5s" is refused. fail() is tested
    // before peek(), because peeking at the end of the stream can itself set the fail bit.
    return !in.fail() && in.peek() == std::char_traits<char>::eof() && std::isfinite(value);
}

// A false result is no error in itself: parse_sounds uses it to tell a layer line from a setting.
bool parse_wave(const std::string &word, Wave &wave)
{
    static const std::map<std::string, Wave> WAVES = {
        {"sine", Wave::SINE}, {"square", Wave::SQUARE}, {"triangle", Wave::TRIANGLE},
        {"saw", Wave::SAW},   {"noise", Wave::NOISE},
    };
    const auto found = WAVES.find(word);
    if (found == WAVES.end()) {
        return false;
    }
    wave = found->second;
    return true;
}

// One "key=value" setting of a layer; false with a message when the key is unknown or the
// value is out of range.
bool set_layer_field(Layer &layer, const std::string &key, double value, std::string &error)
{
    // Ties a key to the member it sets and to its lowest and highest value, both allowed. A new
    // numeric setting needs only a row in the table.
    struct Field {
        double Layer::*member;
        double low;
        double high;
    };
    static const std::map<std::string, Field> FIELDS = {
        {"at", {&Layer::at, 0, MAX_SOUND_LENGTH}},
        {"len", {&Layer::len, 0, MAX_SOUND_LENGTH}},
        {"freq", {&Layer::freq, 1, 48000}},
        {"to", {&Layer::to, 1, 48000}},
        {"vol", {&Layer::vol, 0, 1}},
        {"attack", {&Layer::attack, 0, MAX_SOUND_LENGTH}},
        {"release", {&Layer::release, 0, MAX_SOUND_LENGTH}},
        {"half", {&Layer::half, 0, 10}},
        {"duty", {&Layer::duty, 0.01, 0.99}},
        {"vib_rate", {&Layer::vib_rate, 0, 100}},
        {"vib_depth", {&Layer::vib_depth, 0, 0.5}},
        {"lowpass", {&Layer::lowpass, 1, 20000}},
    };
    // The seed is handled apart from the table because it is an unsigned integer and the table's
    // members are doubles. The range is tested before the cast, as converting a double that does
    // not fit is undefined.
    if (key == "seed") {
        if (value < 0 || value > 4294967295.0 || value != std::floor(value)) {
            error = "seed must be a whole number from 0 to 4294967295";
            return false;
        }
        layer.seed = static_cast<unsigned>(value);
        return true;
    }
    const auto found = FIELDS.find(key);
    if (found == FIELDS.end()) {
        error = "unknown setting \"" + key + "\"";
        return false;
    }
    if (value < found->second.low || value > found->second.high) {
        std::ostringstream range;
        range << key << " must be from " << found->second.low << " to " << found->second.high;
        error = range.str();
        return false;
    }
    // A key given twice is accepted, and the later value stands.
    layer.*(found->second.member) = value;
    return true;
}

// Expects words to stand just behind the wave's name. The layer starts from its defaults, so
// settings left out keep those.
bool parse_layer(Wave wave, std::istringstream &words, Layer &layer, std::string &error)
{
    layer = Layer();
    layer.wave = wave;
    bool has_len = false;
    std::string word;
    while (words >> word) {
        const auto eq = word.find('=');
        double value;
        // "freq=440" splits into "freq" and 440. A word without '=' or with anything but a number
        // behind it is refused before its key is looked at.
        if (eq == std::string::npos || !parse_number(word.substr(eq + 1), value)) {
            error = "\"" + word + "\" is not a key=number setting";
            return false;
        }
        const std::string key = word.substr(0, eq);
        if (!set_layer_field(layer, key, value, error)) {
            return false;
        }
        has_len = has_len || key == "len";
    }
    if (!has_len || layer.len <= 0) {
        error = "a layer needs len= greater than 0";
        return false;
    }
    // The two ramps must not overlap. With len 0.5, attack 0.125 and release 0.25, a stretch of
    // 0.125 seconds stays between them at full gain.
    if (layer.attack + layer.release > layer.len) {
        error = "attack and release are longer than the layer";
        return false;
    }
    return true;
}

// Can judge a sound only when all its lines are read, since its length may come after its layers.
// So it runs when the next sound starts and once more at the end of the text.
bool check_sound(const SoundRecipe &sound, std::string &error)
{
    if (sound.length <= 0) {
        error = "sound " + sound.file + " has no length";
        return false;
    }
    if (sound.layers.empty()) {
        error = "sound " + sound.file + " has no layers";
        return false;
    }
    for (const Layer &layer : sound.layers) {
        if (layer.at + layer.len > sound.length) {
            error = "a layer of " + sound.file + " runs past the sound's length";
            return false;
        }
    }
    return true;
}

// A fixed-seed linear congruential generator: noise that is the same on every run.
struct Noise {
    uint32_t state;
    double next()
    {
        // The state is meant to wrap around at 32 bits, which unsigned arithmetic guarantees.
        state = state * 1664525u + 1013904223u;
        // Drops the lowest 8 bits, the least random ones in such a generator. The 24 left run from
        // 0 to 16777215, so the result lies from -1 to just below 1.
        return static_cast<double>(state >> 8) / 8388608.0 - 1.0;
    }
};

// One period of a wave, at a phase from 0 to 1.
double wave_value(Wave wave, double phase, double duty)
{
    switch (wave) {
    case Wave::SINE:
        return synth_sin_turns(phase);
    case Wave::SQUARE:
        // duty is the share of the period spent high: 0.25 gives 1 for the first quarter and -1
        // for the rest.
        return phase < duty ? 1.0 : -1.0;
    case Wave::TRIANGLE:
        // Rises from -1 at phase 0 through 0 at 0.25 to 1 at 0.5, then falls back the same way.
        return phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase;
    case Wave::SAW:
        return 2.0 * phase - 1.0;
    case Wave::NOISE:
        // render_layer supplies noise itself, since it needs a value held between samples.
        break;
    }
    return 0;
}

// Adds one layer to the mix, sample by sample: pitch, then gain, then the wave through the filter,
// then the step to the next phase.
void render_layer(const Layer &layer, int rate, std::vector<double> &mix)
{
    const int first = static_cast<int>(layer.at * rate + 0.5);
    const int count = static_cast<int>(layer.len * rate + 0.5);
    // The slide is measured in octaves so that the pitch moves evenly to the ear. From 440 to 880
    // is one octave, and halfway through the layer the pitch is 440 * 2^0.5, about 622.
    const double octaves = layer.to > 0 ? synth_log2(layer.to / layer.freq) : 0.0;
    // One-pole low-pass: y += a (x - y), with a = 1 - e^(-2 pi fc / rate).
    const double smooth =
        layer.lowpass > 0 ? 1.0 - synth_exp2(-2.0 * PI * layer.lowpass / rate / LN2) : 1.0;
    // Each layer has its own generator, so its noise depends on its seed and not on the layers
    // before it.
    Noise noise{layer.seed};
    double held = noise.next();
    double phase = 0;
    double filtered = 0;
    // The second test keeps writes inside the mix, because start and length are rounded
    // separately. With at 0.25, len 0.25 and a sound of 0.5 seconds at rate 22050, both round up
    // to 5513 and reach 11026, but the mix has 11025 samples.
    for (int i = 0; i < count && first + i < static_cast<int>(mix.size()); ++i) {
        const double t = static_cast<double>(i) / rate;
        double freq = layer.freq * (octaves != 0 ? synth_exp2(octaves * t / layer.len) : 1.0);
        if (layer.vib_rate > 0) {
            // The depth is a share of the pitch: 0.05 swings a 440 tone between 418 and 462.
            freq *= 1.0 + layer.vib_depth * synth_sin_turns(layer.vib_rate * t);
        }
        // Volume, attack, release and decay are factors of one gain, so they can act together.
        double gain = layer.vol;
        if (layer.attack > 0 && t < layer.attack) {
            gain *= t / layer.attack;
        }
        const double left = layer.len - t;
        if (layer.release > 0 && left < layer.release) {
            gain *= left / layer.release;
        }
        if (layer.half > 0) {
            // half is the time in which the sound drops to half: with 0.1, the gain at 0.2 seconds
            // is a quarter.
            gain *= synth_exp2(-t / layer.half);
        }
        // Noise holds each random value for one period of its pitch.
        const double value =
            layer.wave == Wave::NOISE ? held : wave_value(layer.wave, phase, layer.duty);
        // Without a low-pass, smooth is 1 and filtered simply follows value. Smaller factors let
        // it lag behind, which dulls fast changes.
        filtered += smooth * (value - filtered);
        // Layers that overlap add up and may go beyond 1 here; render_sound brings the sum into
        // range afterwards.
        mix[first + i] += gain * filtered;

        // The phase is accumulated instead of computed from the time, so a changing pitch bends
        // the wave without a jump. At 441 and a rate of 22050 the step is 0.02, or 50 samples a
        // period.
        phase += freq / rate;
        if (phase >= 1.0) {
            // floor is needed because one step can span several periods: 48000 at a rate of 8000
            // advances by 6. Noise still takes just one new value.
            phase -= std::floor(phase);
            held = noise.next();
        }
    }
}

}  // namespace

// Takes the angle in whole turns, so 0.25 gives 1 and any whole number gives 0.
double synth_sin_turns(double turns)
{
    // Fold the angle into a quarter turn around 0, where a short Taylor series is exact to
    // well below one step of a 16-bit sample.
    double q = turns - std::floor(turns);
    if (q >= 0.5) {
        q -= 1.0;
    }
    // The sine is mirrored around a quarter turn: 0.4 becomes 0.1, and 0.7, already moved to -0.3,
    // becomes -0.2. Both have the same sine as before.
    if (q > 0.25) {
        q = 0.5 - q;
    } else if (q < -0.25) {
        q = -0.5 - q;
    }
    const double x = 2.0 * PI * q;
    const double x2 = x * x;
    double term = x;
    double sum = x;
    for (int n = 1; n <= 7; ++n) {
        // Each term comes from the one before, which avoids powers and factorials: the first step
        // turns x into -x^3 / 6.
        term *= -x2 / ((2 * n) * (2 * n + 1));
        sum += term;
    }
    return sum;
}

// Splits x into a whole part and a fraction, so that the series for e^y only meets y from 0 to
// below ln 2, where its terms shrink quickly.
double synth_exp2(double x)
{
    // floor rounds down for negative x too: -1.25 gives -2 and a fraction of 0.75.
    const double whole = std::floor(x);
    const double y = (x - whole) * LN2;
    double term = 1.0;
    double sum = 1.0;
    for (int n = 1; n <= 16; ++n) {
        term *= y / n;
        sum += term;
    }
    // Multiplies by the power of two through the exponent, which adds no rounding for ordinary
    // results.
    return std::ldexp(sum, static_cast<int>(whole));
}

// Needs x above 0. For 8, frexp gives m = 0.5 and e = 4; the series yields -1 for m, and the sum
// is 3.
double synth_log2(double x)
{
    // x = m 2^e with m in [0.5, 1); ln m = 2 atanh((m - 1) / (m + 1)).
    int e = 0;
    const double m = std::frexp(x, &e);
    // m from 0.5 to 1 keeps z between -1/3 and 0, so the powers of z soon become negligible.
    const double z = (m - 1.0) / (m + 1.0);
    const double z2 = z * z;
    double power = z;
    double sum = 0;
    for (int n = 1; n <= 41; n += 2) {
        sum += power / n;
        power *= z2;
    }
    return e + 2.0 * sum / LN2;
}

// Starts from a fresh book and reads one line at a time. The first word decides whether a line
// opens a sound, adds a layer or changes a setting. Layers and lengths go to the sound opened
// last.
bool parse_sounds(const std::string &text, SoundBook &book, std::string &error)
{
    book = SoundBook();
    std::istringstream in(text);
    std::string line;
    size_t index = 0;
    // The index advances in the loop header, so skipped lines are counted too and the messages
    // stay in step with the text.
    for (; std::getline(in, line); ++index) {
        // Here a comment may also follow a setting on the same line, because everything from '#'
        // on is cut off.
        const auto hash = line.find('#');
        if (hash != std::string::npos) {
            line.erase(hash);
        }
        std::istringstream words(line);
        std::string first;
        if (!(words >> first)) {
            continue;
        }
        std::string value_text, extra;
        if (first == "sound") {
            if (!(words >> value_text) || (words >> extra)) {
                error = at_line(index) + "expected \"sound <file>.wav\"";
                return false;
            }
            // Five characters are the least that leave a name in front of ".wav".
            if (value_text.size() < 5 || value_text.substr(value_text.size() - 4) != ".wav") {
                error = at_line(index) + "a sound's file name ends in .wav";
                return false;
            }
            for (const SoundRecipe &other : book.sounds) {
                if (other.file == value_text) {
                    error = at_line(index) + value_text + " is made twice";
                    return false;
                }
            }
            // A new sound closes the one before it, so this is the first moment that one can be
            // checked. The message carries the number of the line that opens the new sound.
            if (!book.sounds.empty() && !check_sound(book.sounds.back(), error)) {
                error = at_line(index) + error;
                return false;
            }
            book.sounds.push_back(SoundRecipe());
            book.sounds.back().file = value_text;
            continue;
        }
        Wave wave;
        if (parse_wave(first, wave)) {
            if (book.sounds.empty()) {
                error = at_line(index) + "a layer belongs to a sound: write \"sound\" first";
                return false;
            }
            Layer layer;
            if (!parse_layer(wave, words, layer, error)) {
                error = at_line(index) + error;
                return false;
            }
            book.sounds.back().layers.push_back(layer);
            continue;
        }
        double value;
        if (!(words >> value_text) || (words >> extra) || !parse_number(value_text, value)) {
            error = at_line(index) + "expected a setting and a number, or a layer";
            return false;
        }
        // Position decides which settings are allowed: length only inside a sound, and rate,
        // loudness and fade only before the first one. In the wrong place they fall through to the
        // last branch. The shared values therefore cannot change between sounds.
        if (first == "length" && !book.sounds.empty()) {
            if (value <= 0 || value >= MAX_SOUND_LENGTH) {
                error = at_line(index) + "a sound lasts less than a second";
                return false;
            }
            book.sounds.back().length = value;
        } else if (first == "rate" && book.sounds.empty()) {
            if (value < 8000 || value > 48000 || value != std::floor(value)) {
                error = at_line(index) + "rate must be a whole number from 8000 to 48000";
                return false;
            }
            book.rate = static_cast<int>(value);
        } else if (first == "loudness" && book.sounds.empty()) {
            if (value <= 0 || value > 1) {
                error = at_line(index) + "loudness must be above 0 and at most 1";
                return false;
            }
            book.loudness = value;
        } else if (first == "fade" && book.sounds.empty()) {
            if (value < 0 || value > 0.1) {
                error = at_line(index) + "fade must be from 0 to 0.1";
                return false;
            }
            book.fade = value;
        } else {
            error = at_line(index) + "\"" + first + "\" is not a setting here";
            return false;
        }
    }
    if (book.sounds.empty()) {
        error = "no sounds";
        return false;
    }
    if (!check_sound(book.sounds.back(), error)) {
        // The last sound has no successor to trigger its check. By now index equals the number of
        // lines, so the message points just past the last one.
        error = at_line(index) + error;
        return false;
    }
    return true;
}

namespace {

// The loudest windowed RMS of a signal, from a running sum of squares.
template <typename T>
double loudest_rms(const std::vector<T> &signal, int rate)
{
    const size_t count = signal.size();
    if (count == 0) {
        return 0;
    }
    // A signal shorter than the window is measured as a whole.
    const size_t window = std::min(count, static_cast<size_t>(LOUDNESS_WINDOW * rate + 0.5));
    double sum = 0;
    for (size_t i = 0; i < window; ++i) {
        sum += static_cast<double>(signal[i]) * signal[i];
    }
    double best = sum;
    for (size_t i = window; i < count; ++i) {
        // Moves the window on by one sample: the new square enters and the oldest leaves. The work
        // stays in proportion to the signal's length, however wide the window is.
        sum += static_cast<double>(signal[i]) * signal[i];
        sum -= static_cast<double>(signal[i - window]) * signal[i - window];
        best = std::max(best, sum);
    }
    // The window's width is the same everywhere, so the largest sum also gives the largest RMS,
    // and one division and one root are enough.
    return std::sqrt(std::max(best, 0.0) / window);
}

}  // namespace

// On failure samples may be partly filled, so they count only when the result is true.
bool render_sound(const SoundRecipe &recipe, const SoundBook &book, std::vector<int16_t> &samples,
                  std::string &error)
{
    const int count = static_cast<int>(recipe.length * book.rate + 0.5);
    std::vector<double> mix(count, 0.0);
    for (const Layer &layer : recipe.layers) {
        render_layer(layer, book.rate, mix);
    }
    // Both ends fade to silence so that starting or cutting the sound does not click.
    const int fade = static_cast<int>(book.fade * book.rate + 0.5);
    for (int i = 0; i < count; ++i) {
        // The distance to the nearer end. With a fade of 441 samples, the first and last samples
        // are multiplied by 0 and those 441 steps inside are untouched.
        const int edge = std::min(i, count - 1 - i);
        if (edge < fade) {
            mix[i] *= static_cast<double>(edge) / fade;
        }
    }
    // Measured after the fade, so that the level fits the signal that is really written.
    const double level = loudest_rms(mix, book.rate);
    // A silent mix has nothing to scale, and the division below would be by zero.
    if (level == 0) {
        error = recipe.file + " is silent";
        return false;
    }
    // Brings the loudest window to the wanted share of full scale: with loudness 0.25 and a level
    // of 0.5, the factor is 0.25 * 32767 / 0.5 = 16383.5.
    const double scale = book.loudness * 32767.0 / level;
    samples.assign(count, 0);
    for (int i = 0; i < count; ++i) {
        const long value = std::lround(mix[i] * scale);
        // Tested while the value is still a long, before the cast to 16 bits could change it.
        // Peaks are refused instead of flattened, and the limits are the same on both sides.
        if (value > 32767 || value < -32767) {
            error = recipe.file + " would clip at this loudness: lower the loudness";
            return false;
        }
        samples[i] = static_cast<int16_t>(value);
    }
    return true;
}

double loudness_of(const std::vector<int16_t> &samples, int rate)
{
    // Divides by the same full scale that render_sound multiplies by, so for a rendered sound the
    // result comes back as the book's loudness, apart from the rounding of the samples.
    return loudest_rms(samples, rate) / 32767.0;
}
