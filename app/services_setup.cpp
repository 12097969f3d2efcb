/*
 * Gives the world's ad system a local test network, set up from the run's options, when they ask
 * for one.
 */
#include <memory>

#include "app/app_options.h"
#include "platform/core/debug_log.h"
#include "platform/scene/world.h"
#include "platform/services/ad_network.h"
#include "platform/services/test_ad_network.h"

namespace app {

void InstallServices(platform::World& world, const AppOptions& options) {
  // Any other value, an empty one included, leaves the ad system as it is.
  if (options.ads != "test") return;
  platform::TestAdSettings settings;
  settings.loadDelay = options.adsLoadDelay;
  settings.fillRate = options.adsFillRate;
  settings.seed = options.seed;
  world.GetSystem<platform::Ads>().SetNetwork(
      std::make_unique<platform::TestAdNetwork>(world, settings));
  platform::DebugLog::Log("Ads: the local test network stands in for an ad network");
}

}  // namespace app
