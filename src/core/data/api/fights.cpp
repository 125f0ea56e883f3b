/*
 * Gives the fight records their JSON key lists through Schema specializations, one list per record
 * with each key spelled as the member's name. A FightResponse lists a whole
 * FightCompositionResponse as a field, and that lists its FightActorResponse entries, so a
 * finished fight is handled through three levels of these lists. Each record is named to
 * API_RECORD, and FightStartBody also to API_BODY.
 */
#include "core/data/api/fights.h"

#include "core/data/api/body.h"
#include "core/data/api/codec.ipp"

namespace core::data::api {

namespace codec {

template <>
struct Schema<FightActorResponse> {
  template <class V, class R>
  static void Fields(V& v, R& r) {
    v("Name", r.Name);
    v("RaceName", r.RaceName);
    v("Description", r.Description);
    v("Power", r.Power);
    v("SpecialDescription", r.SpecialDescription);
  }
};

template <>
struct Schema<FightCompositionResponse> {
  template <class V, class R>
  static void Fields(V& v, R& r) {
    v("ID", r.ID);
    v("Duration", r.Duration);
    v("Simple", r.Simple);
    v("Actors", r.Actors);
  }
};

template <>
struct Schema<FightStartBody> {
  template <class V, class R>
  static void Fields(V& v, R& r) {
    v("ID", r.ID);
    v("Amount", r.Amount);
  }
};

template <>
struct Schema<FightResponse> {
  template <class V, class R>
  static void Fields(V& v, R& r) {
    v("ID", r.ID);
    v("ResolvedTimestamp", r.ResolvedTimestamp);
    v("Composition", r.Composition);
    v("Amount", r.Amount);
  }
};

}  // namespace codec

API_RECORD(FightActorResponse)
API_RECORD(FightCompositionResponse)
API_RECORD(FightStartBody)
API_BODY(FightStartBody)
API_RECORD(FightResponse)

}  // namespace core::data::api
