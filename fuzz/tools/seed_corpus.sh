#!/usr/bin/env bash
# Rebuilds the seed corpora in fuzz/corpus/ from the demo pack's sources and its built bundles
# (build/content, made by `storypack build content --out build/content`), plus a few hand-made cases.
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILT=${1:-build/content}
SCRIPTS=content/bundles/scripts/Scripts
VERSION_DIR=$(ls -d "$BUILT"/AOS/*/ | head -1)
C=fuzz/corpus
rm -rf "$C"
mkdir -p "$C"/{fuzz_json,fuzz_bundle,fuzz_manifest,fuzz_script,fuzz_table,fuzz_functions}

# JSON: small tables and the shapes the reader must refuse or bound.
cp "$SCRIPTS"/VALUE.json "$SCRIPTS"/RANDOMITEM.json "$SCRIPTS"/COSTUME.json "$C/fuzz_json/"
printf '{"INT_V":1,"LONG_V":9223372036854775807,"FLOAT_V":0.5,"TEXT":"\\u00e9\\ud83d\\ude00","KIND":1,"SMALL":200,"NESTED":{"A":2,"B":"b"},"ITEMS":[{"A":3}],"GRID":[[1,2],[3]],"COUNTS":{"x":1},"MAIL":{"1":null,"2":{"A":4}},"MAYBE":null,"EXTRA":{"any":[true,false,null]}}' >"$C/fuzz_json/every_kind.json"
printf '[1e400,-0.0,18446744073709551615,-9223372036854775808,1.5e-320]' >"$C/fuzz_json/numbers.json"
python3 -c 'print("["*256 + "]"*256, end="")' >"$C/fuzz_json/deepest_allowed.json"
python3 -c 'print("["*300, end="")' >"$C/fuzz_json/too_deep.json"
printf '{"a":1}\0junk' >"$C/fuzz_json/nul_then_junk.json"

# Bundles: the manifest bundle and a small one.
cp "$VERSION_DIR/AOS" "$C/fuzz_bundle/manifest.zip"
cp "$VERSION_DIR/share" "$C/fuzz_bundle/share.zip"

# Manifest and bundle list.
cp "$VERSION_DIR/BundleData.json" "$C/fuzz_manifest/BundleData.json"
unzip -p "$VERSION_DIR/AOS" BundleManifest.json >"$C/fuzz_manifest/BundleManifest.json"

# Scripts and the choice table.
cp "$SCRIPTS"/Story/EP_GIFT_C2.json "$SCRIPTS"/Story/EP_ENDING_NORMAL.json "$SCRIPTS"/SELECT.json \
  "$SCRIPTS"/SELECTITEM.json "$C/fuzz_script/"

# Game tables.
cp "$SCRIPTS"/ITEM.json "$SCRIPTS"/SHOP.json "$SCRIPTS"/CHARACTER.json "$SCRIPTS"/MISSION.json \
  "$SCRIPTS"/TUTORIAL.json "$SCRIPTS"/CURRENCYSALE.json "$SCRIPTS"/LOBBY_CHARACTER.json "$C/fuzz_table/"

# Function calls: the first byte picks the function (bit 7: send the rest as the envelope text).
call() { # name index-byte text
  printf "\\x$2%s" "$3" >"$C/fuzz_functions/$1"
}
ENV='"UUID":"@UID","LOCAL_DT":"1700000000000","SERVER_VERSION":1'
call user_sign_in 80 "{$ENV,\"API_TYPE\":1}"
call story_start 81 "{$ENV,\"API_TYPE\":12,\"INDEX\":100}"
call story_clear 81 "{$ENV,\"API_TYPE\":11,\"INDEX\":100,\"SELECT\":{\"11\":\"1\",\"DT\":\"1\"}}"
call shop_buy 82 "{$ENV,\"API_TYPE\":1,\"INDEX\":1}"
call shop_offerwall 82 "{$ENV,\"API_TYPE\":4,\"NAME\":\"wall\",\"REWARD\":10}"
call mail_read 83 "{$ENV,\"API_TYPE\":2,\"MAIL_ID\":\"1\"}"
call mail_all 83 "{$ENV,\"API_TYPE\":3,\"MAIL_ID\":\"9223372036854775808\"}"
call mission 84 "{$ENV,\"API_TYPE\":1}"
call update_user 85 "{$ENV,\"API_TYPE\":0,\"NAME\":\"x\"}"
call restore 86 "{$ENV,\"API_TYPE\":0,\"TARGET_UUID\":\"@UID\"}"
call heartbeat 07 '{"UUID":"@UID","PACKET":"1"}'
call server_data 08 '{}'
call data_not_text 04 '[[[[[[[[[['
