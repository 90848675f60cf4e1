// Batch commands of the Color menu: interpolated colour channels and
// colour indices.
#include "app/script/ScriptRunner.h"
#include "reduction/ColourChannels.h"

namespace zyt {

// Registers four script commands. Each ignores its arguments, runs one colour transform on the
// runner's state and passes the returned effects to applyEffects.
void registerColourCommands(ScriptRunner& r) {
    r.addCommand("interp-replace", [](ScriptRunner& x, const ScriptArgs&) {
        x.applyEffects(interpolationReplaceOriginal(x.state(), x.reporter()));
    });
    r.addCommand("interp-2to5", [](ScriptRunner& x, const ScriptArgs&) {
        x.applyEffects(interpolation2to5(x.state(), x.reporter()));
    });
    r.addCommand("add-colors", [](ScriptRunner& x, const ScriptArgs&) {
        x.applyEffects(addColoursAsChannels(x.state(), x.reporter()));
    });
    r.addCommand("replace-colors", [](ScriptRunner& x, const ScriptArgs&) {
        // replace-colors gives the transform the state alone, so nothing from it goes through the
        // script's reporter.
        x.applyEffects(replaceChannelsWithColours(x.state()));
    });
}

}  // namespace zyt
