/*
 * Gives each account and character record a Schema whose Fields calls the visitor v once per
 * member. Each call passes the member's name as the JSON key, in the order the record declares its
 * members. The visitor and the record are both template parameters, so one field list serves any
 * visitor type and both const and mutable records. The API_RECORD lines cover every record that
 * has a schema here. That member order is the order body.h puts into the text of a request.
 */
#include "core/data/api/account.h"

#include "core/data/api/body.h"
#include "core/data/api/codec.ipp"

namespace core::data::api {

namespace codec {

// Login request: the two credentials and nothing more.
template <>
struct Schema<AuthLoginBody> {
  template <class V, class R>
  static void Fields(V& v, R& r) {
    v("Email", r.Email);
    v("Password", r.Password);
  }
};

template <>
struct Schema<AuthSuccessResponse> {
  template <class V, class R>
  static void Fields(V& v, R& r) {
    // The single Data key holds the session token.
    v("Data", r.Data);
  }
};

template <>
struct Schema<AuthSignUpBody> {
  template <class V, class R>
  static void Fields(V& v, R& r) {
    v("Username", r.Username);
    v("Email", r.Email);
    v("Password", r.Password);
    // The confirmation is sent as its own key next to Password; this schema does not compare the
    // two.
    v("PasswordConfirm", r.PasswordConfirm);
  }
};

template <>
struct Schema<UserResponse> {
  template <class V, class R>
  static void Fields(V& v, R& r) {
    v("ID", r.ID);
    v("Username", r.Username);
    v("Email", r.Email);
    v("FirstName", r.FirstName);
    v("LastName", r.LastName);
    v("LanguageCode", r.LanguageCode);
    v("WantsNewsletter", r.WantsNewsletter);
    v("IsAdmin", r.IsAdmin);
    v("CreatedAt", r.CreatedAt);
    v("UpdatedAt", r.UpdatedAt);
    // LastLoginAt is a std::optional, unlike the two times before it, so the visitor receives an
    // optional member here.
    v("LastLoginAt", r.LastLoginAt);
    v("AllowedCharacterCount", r.AllowedCharacterCount);
  }
};

// Only the two settings the player can change; the rest of the account is not part of this body.
template <>
struct Schema<UserSettingsBody> {
  template <class V, class R>
  static void Fields(V& v, R& r) {
    v("WantsNewsletter", r.WantsNewsletter);
    v("LanguageCode", r.LanguageCode);
  }
};

template <>
struct Schema<SendFeedbackBody> {
  template <class V, class R>
  static void Fields(V& v, R& r) {
    v("Subject", r.Subject);
    v("Message", r.Message);
    // Kind and Platform are typed values from common.h, passed to the visitor like the string
    // fields.
    v("Kind", r.Kind);
    v("Platform", r.Platform);
  }
};

template <>
struct Schema<LanguageResponse> {
  template <class V, class R>
  static void Fields(V& v, R& r) {
    v("ID", r.ID);
    v("Name", r.Name);
    v("Code", r.Code);
  }
};

template <>
struct Schema<CharacterBasicResponse> {
  template <class V, class R>
  static void Fields(V& v, R& r) {
    v("ID", r.ID);
    v("RaceName", r.RaceName);
    v("FirstName", r.FirstName);
    v("LastName", r.LastName);
    v("LocationName", r.LocationName);
    v("Gender", r.Gender);
  }
};

template <>
struct Schema<CharacterBasicWithActivityResponse> {
  template <class V, class R>
  static void Fields(V& v, R& r) {
    // Base fields come first through the base schema, so the derived record keeps the base order
    // and adds its own key last.
    Schema<CharacterBasicResponse>::Fields(v, AsBase<CharacterBasicResponse>(r));
    v("CurrentActivityTitle", r.CurrentActivityTitle);
  }
};

template <>
struct Schema<CharacterStatResponse> {
  template <class V, class R>
  static void Fields(V& v, R& r) {
    v("Code", r.Code);
    v("Name", r.Name);
    v("Value", r.Value);
    v("MaxValue", r.MaxValue);
  }
};

template <>
struct Schema<CharacterSkillResponse> {
  template <class V, class R>
  static void Fields(V& v, R& r) {
    v("Code", r.Code);
    v("Name", r.Name);
    v("IsFightingSkill", r.IsFightingSkill);
    v("Level", r.Level);
    v("CurrentXp", r.CurrentXp);
    v("NextLevelXp", r.NextLevelXp);
  }
};

template <>
struct Schema<CharacterInfoResponse> {
  template <class V, class R>
  static void Fields(V& v, R& r) {
    v("ID", r.ID);
    v("FirstName", r.FirstName);
    v("LastName", r.LastName);
    v("RaceName", r.RaceName);
    v("Gender", r.Gender);
    v("Power", r.Power);
    v("ScriptID", r.ScriptID);
    // Stats and Skills are lists of the records whose schemas appear further down in this file.
    v("Stats", r.Stats);
    v("Skills", r.Skills);
    v("Equipments", r.Equipments);
    v("Location", r.Location);
    v("RespawnLocation", r.RespawnLocation);
  }
};

template <>
struct Schema<CharacterInspectResponse> {
  template <class V, class R>
  static void Fields(V& v, R& r) {
    // Shares the base field list with CharacterBasicWithActivityResponse, but adds the sheet's
    // three lists instead of an activity title.
    Schema<CharacterBasicResponse>::Fields(v, AsBase<CharacterBasicResponse>(r));
    v("Stats", r.Stats);
    v("Skills", r.Skills);
    v("Equipments", r.Equipments);
  }
};

template <>
struct Schema<CharacterCreateBody> {
  template <class V, class R>
  static void Fields(V& v, R& r) {
    v("FirstName", r.FirstName);
    v("LastName", r.LastName);
    // RaceID and Gender are numbers in this body, while the character responses carry Gender as
    // text.
    v("RaceID", r.RaceID);
    v("Gender", r.Gender);
  }
};

template <>
struct Schema<RaceResponse> {
  template <class V, class R>
  static void Fields(V& v, R& r) {
    v("ID", r.ID);
    v("Name", r.Name);
    v("Description", r.Description);
    v("StartingLocation", r.StartingLocation);
    v("HasGender", r.HasGender);
  }
};

template <>
struct Schema<BasicInfoResponse> {
  template <class V, class R>
  static void Fields(V& v, R& r) {
    v("ID", r.ID);
    v("Code", r.Code);
    v("Name", r.Name);
  }
};

template <>
struct Schema<CurrencyResponse> {
  template <class V, class R>
  static void Fields(V& v, R& r) {
    v("Code", r.Code);
    v("Amount", r.Amount);
  }
};

}  // namespace codec

// API_BODY follows only the five request bodies, the same ones body.h gives a BodyText overload.
API_RECORD(AuthLoginBody)
API_BODY(AuthLoginBody)
API_RECORD(AuthSuccessResponse)
API_RECORD(AuthSignUpBody)
API_BODY(AuthSignUpBody)
API_RECORD(UserResponse)
API_RECORD(UserSettingsBody)
API_BODY(UserSettingsBody)
API_RECORD(SendFeedbackBody)
API_BODY(SendFeedbackBody)
API_RECORD(LanguageResponse)
API_RECORD(CharacterBasicResponse)
API_RECORD(CharacterBasicWithActivityResponse)
API_RECORD(CharacterStatResponse)
API_RECORD(CharacterSkillResponse)
API_RECORD(CharacterInfoResponse)
API_RECORD(CharacterInspectResponse)
API_RECORD(CharacterCreateBody)
API_BODY(CharacterCreateBody)
API_RECORD(RaceResponse)
API_RECORD(BasicInfoResponse)
API_RECORD(CurrencyResponse)

}  // namespace core::data::api
