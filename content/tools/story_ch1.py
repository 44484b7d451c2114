"""Chapter 1: the Prologue and the first two main episodes."""

from story_dsl import Episode, Option, reward_favor, reward_item

ME, DOYUN, IAN, HARAM, TAEO, SENDER, GRANDMA, KID = 1, 2, 3, 4, 5, 6, 7, 8


def prologue():
    e = Episode(100, "EP_PROLOGUE")
    e.tell("할머니가 남긴 편지는 단 한 장이었다.", "Grandma left me just one letter.", box=2, speed=0.5,
           bg="bg_black", bgm="INTRO")
    e.show("il_letter", eff=2, dur=1.0)
    e.say(GRANDMA, "{0}(아)야, 바닷가의 작은 우체국을 부탁한다.", "{0}, please look after the little post office by the sea.",
          box=0)
    e.say(GRANDMA, "이제부터 해온 우체국장은 {0}(으)로 정했단다. 마을 사람들이 많이 도와줄 거야.",
          "From today the postmaster of Haeon is you, {0}. The townsfolk will help you.", box=0)
    e.say(GRANDMA, "편지를 기다리는 사람이 있는 한, [b]불을 끄지 말아 다오[/b].",
          "As long as someone is waiting for a letter, [b]keep the lights on[/b].", box=0)
    e.hide()
    e.show("vid_waves", kind=2, eff=2, dur=1.0)
    e.tell("배는 반나절을 달려 바다 끝 마을에 닿았다.", "The ferry ran half a day to reach a town at the end of the sea.",
           bgm="1", sfx="WIND")
    e.tell("갈매기 소리, 짠 바람, 그리고 언덕 위의 하얀 등대.", "Gulls, salty wind, and a white lighthouse on the hill.",
           bgm="PEACE")
    e.hide()
    e.on(TAEO, body=1, face=1, pos=0, eff=2, dur=0.8)
    e.say(TAEO, "어이, 거기! 새로 온 우체국장 맞지?", "Hey, you there! You're the new postmaster, right?", emo=4,
          bg=("bg_harbor_pano", 2, 1.5))
    e.say(ME, "네? 어떻게 아셨어요?", "Huh? How did you know?", face=0, body=0)
    e.say(TAEO, "이 섬에 우편 가방 메고 내리는 사람은 한 명뿐이거든. 난 강태오, 이 배 선장이야.",
          "Only one person steps off my boat with a mailbag. I'm Kang Taeo, captain of this ferry.", face=1, body=1)
    e.say(ME, "저는 {0}(이)에요. 오늘부터 우체국을 맡게 됐어요.", "I'm {0}. I'm taking over the post office today.")
    e.say(TAEO, "{0}(이)라… 좋은 이름이네. 옥 할머니가 입이 닳도록 자랑하던 손녀구나.",
          "{0}, huh… nice name. So you're the granddaughter Grandma Ok never stopped bragging about.", face=90, body=1,
          emo=6)
    e.off()
    e.tell("그렇게 나는 해온 마을에 첫발을 디뎠다.", "And so I set foot in the town of Haeon.", esc=1)
    e.tell("할머니의 우체국은 작고, 낡고, 종이 냄새가 났다.", "Grandma's post office was small, old, and smelled of paper.",
           bg=("bg_postoffice_day", 4, 1.0), sfx="DOOR_SLOW")
    e.tell("딸랑—. 문에 달린 종이 맑게 울렸다.", "Ting-a-ling. The bell on the door rang clear.", sfx="BELL")
    e.on(IAN, body=1, face=1, pos=2, eff=2)
    e.say(IAN, "안녕하세요! 새 우체국장님이죠? 환영 빵 가져왔어요! 갓 구워서 아직 따끈따끈해요!",
          "Hi there! You're the new postmaster, right? I brought welcome bread! Fresh from the oven, still warm!",
          emo=6, speed=2)
    e.say(ME, "와, 고마워요. 아직 정리도 못 했는데…", "Wow, thank you. I haven't even unpacked yet…")
    e.say(IAN, "{0}(이)가 온다고 온 동네가 들떠 있었어요!", "The whole town's been buzzing about {0} coming!", emo=1)
    e.say(IAN, "전 한이안, 길 건너 빵집 해요. 배고프면 언제든 와요!",
          "I'm Han Ian, I run the bakery across the street. Come by whenever you're hungry!", eff=1, cdur=0.6)
    e.off()
    e.say(KID, "우체국장 누나! 나중에 {0}(이)랑 놀아도 돼요?", "Postmaster! Can I play with {0} later?", sfx="RUN")
    e.tell("아이는 대답도 듣기 전에 웃으며 뛰어나갔다.", "The kid ran off laughing before I could answer.")
    e.tell("똑똑. 이번엔 조금 무거운 노크 소리.", "Knock, knock. A heavier knock this time.", sfx="KNOCK", vib=1)
    e.on(DOYUN, body=0, face=0, pos=1, eff=2)
    e.say(DOYUN, "…우편물, 받으러 왔어요. 등대 앞으로 온 거.", "…I'm here for the mail. The lighthouse's.")
    e.say(ME, "등대요? 아, 혹시 등대지기세요?", "The lighthouse? Oh, are you the keeper?")
    e.say(DOYUN, "서도윤이에요. 할머님께는… 신세를 많이 졌어요.", "Seo Doyun. Your grandmother… was very good to me.",
          face=2, body=2)
    e.say(DOYUN, "{0}(은)는 할머님이랑 웃는 게 닮았네요.", "{0} has her smile.", face=5, body=0, emo=1)
    e.say(DOYUN, "…그럼.", "…Well, then.", eff=1)
    e.off()
    e.show("il_letter", kind=1, eff=18, dur=0.8)
    e.tell("그때, 우편함 안에 편지 한 통이 보였다. 보낸 사람도, 우표도 없는 하얀 봉투.",
           "Then I noticed a letter in the mailbox. A white envelope with no sender and no stamp.", sfx="PAPER")
    e.say(SENDER, "[i]내일 정오, 항구의 종이 세 번 울릴 거예요.[/i]", "[i]Tomorrow at noon, the harbor bell will ring three times.[/i]",
          box=0)
    e.hide()
    e.on(ME, body=2, face=4, pos=0)
    e.say(ME, "이게 뭐지…? 장난 편지인가?", "What is this…? A prank?", emo=5)
    e.off()
    e.tell("다음 날 정오. 정말로 종이 세 번 울렸다.", "Noon the next day. The bell really did ring three times.",
           bg=("bg_harbor_pano", 4, 1.0), sfx="BELL", box=0)
    e.on(ME, body=0, face=0, pos=0)
    e.say(ME, "누군가에게 이 편지를 보여 줘야겠어. 누구한테 물어볼까?", "I should show this letter to someone. Who should I ask?")

    def ask_doyun(e):
        e.on(DOYUN, body=0, face=0, pos=0, eff=2)
        e.say(DOYUN, "…이 글씨, 어디서 본 것 같아요.", "…I feel like I've seen this handwriting.",
              bg=("bg_lighthouse_ext", 2, 1.0), bgm="ROMANCE_MOOD")
        e.say(DOYUN, "{0}(와)과 제가 같이 찾아보죠. 등대에서는 마을이 다 보이니까요.",
              "{0} and I can look into it together. You can see the whole town from the lighthouse.", face=1, body=1)

    def ask_ian(e):
        e.on(IAN, body=2, face=4, pos=0, eff=2)
        e.say(IAN, "우와, 예언 편지? 완전 신기하다!", "Whoa, a fortune-telling letter? That's amazing!", emo=4,
              bg=("bg_bakery", 2, 1.0), bgm="GENERAL_CITY")
        e.say(IAN, "{0}(을)를 도와줄 사람이라면 여기 있죠! 저만 믿어요.", "If anyone's helping {0}, it's me! Leave it to me.",
              face=1, body=1, emo=1)

    e.choice(1001, [Option("등대의 도윤에게 간다", "Go to Doyun at the lighthouse", ask_doyun,
                           reward=[reward_favor(DOYUN, 5), reward_item(201, 1)]),
                    Option("빵집의 이안에게 간다", "Go to Ian at the bakery", ask_ian,
                           reward=[reward_favor(IAN, 5), reward_item(201, 1)])])
    e.off()
    e.tell("그날 밤, 나는 할머니의 책상에서 두 번째 편지를 발견했다.",
           "That night, I found a second letter on Grandma's desk.", bg=("bg_postoffice_night", 2, 1.0), bgm="SOI")
    e.show("il_letter", eff=13, dur=0.6)
    e.say(SENDER, "[i]사흘 뒤 밤, [FF6B6B]등대의 불[-]이 꺼질 거예요.[/i]",
          "[i]Three nights from now, [FF6B6B]the lighthouse light[-] will go out.[/i]", box=0)
    e.hide()
    e.say(GRANDMA, "바다의 딸 {0}(이)여, 두려워 말고 문을 열어라. …할머니가 늘 하던 말이 떠올랐다.",
          "Child of the sea, {0}, open the door without fear. …Grandma's old saying came back to me.", box=2,
          sfx="1")
    e.on(ME, body=1, face=90, pos=0)
    e.say(ME, "좋아. 할머니, 이 편지를 보낸 사람을 꼭 찾을게요.", "All right. Grandma, I'll find whoever is sending these.",
          bgm="1")
    e.off()
    e.tell("— 프롤로그 끝 —", "— End of the Prologue —", box=2, bg=("bg_black", 1, 1.0))
    return e


def main_01():
    e = Episode(101, "EP_MAIN_01")
    e.tell("바닷바람이 우체국 간판을 흔들었다.", "The sea wind rattled the post office sign.",
           bg=("bg_harbor_pano", 2, 1.5), bgm="PEACE", sfx="WIND")
    e.on(ME, body=0, face=0, pos=0)
    e.say(ME, "여기가… 할머니가 평생 살던 마을.", "So this is… the town Grandma lived in all her life.",
          bg=("bg_harbor_pano", 19, 4))
    e.say(ME, "왼쪽엔 빵집, 오른쪽엔 도서관… 그리고 저 언덕 위에 등대.",
          "The bakery to the left, the library to the right… and the lighthouse up on that hill.",
          bg=("bg_harbor_pano", 17, 1.2))
    e.tell("", "", bg=("bg_harbor_pano", 18, 1.2), char=False)
    e.say(ME, "편지대로라면 오늘 밤 등대 불이 꺼져. 도윤 씨한테 알려야 해.",
          "If the letter is right, the light goes out tonight. I have to tell Doyun.", face=3, body=2)
    e.off()
    e.tell("쾅! 바람에 우체국 문이 세게 닫혔다.", "Bang! The wind slammed the post office door.",
           bg=("bg_harbor_pano", 7, 0.5), sfx="DOOR_SUDDEN", vib=1)
    e.tell("", "", bg=("bg_harbor_pano", 15, 0.3))
    e.on(DOYUN, body=2, face=4, pos=0, eff=8, dur=0.6)
    e.say(DOYUN, "괜찮아요? 소리가 커서 와 봤어요.", "Are you okay? I heard the bang and came over.")
    e.say(ME, "도윤 씨! 마침 잘 왔어요. 이 편지 좀 봐요.", "Doyun! Perfect timing. Look at this letter.")
    e.say(DOYUN, "…등대 불이 꺼진다고요? 그럴 리가. 오늘 아침에도 렌즈를 닦았는데.",
          "…The light goes out? No way. I polished the lens just this morning.", face=0, body=0, eff=9, cdur=0.6)
    e.say(DOYUN, "등대까지 같이 갈래요? 직접 보면 안심이 될 거예요.",
          "Want to walk up to the lighthouse with me? Seeing it might put your mind at ease.", face=1, body=1)

    def go_together(e):
        e.say(DOYUN, "[FF9A3C]다행이다.[-] 언덕길이 가팔라요. 천천히 가요.",
              "[FF9A3C]Glad to hear it.[-] The path is steep. Let's take it slow.", face=5, body=0, emo=1, sfx="WALK")
        e.tell("나란히 걷는 동안 도윤은 등대에 얽힌 이야기를 들려주었다.",
               "As we walked side by side, Doyun told me stories about the lighthouse.")

    def check_map(e):
        e.show("il_town_map", eff=13, dur=0.8, x=0, y=120)
        e.say(ME, "등대는… 언덕 위구나. 지름길도 있네.", "The lighthouse is… up the hill. There's a shortcut, too.")
        e.hide()
        e.say(DOYUN, "지도 보는 법, 할머님이랑 똑같네요.", "You read maps just like your grandmother.", face=1, body=1)

    def go_alone(e):
        e.say(DOYUN, "…그래요. 조심해서 와요.", "…Alright. Be careful on the way.", face=2, body=2)
        e.tell("혼자 오른 언덕길은 생각보다 길었다.", "The hill path was longer than I thought when walking alone.",
               sfx="WALK_SLOW")

    e.choice(1011, [Option("좋아요, 같이 가요.", "Sure, let's go together.", go_together,
                           reward=[reward_favor(DOYUN, 10)]),
                    Option("(광고) 지도를 먼저 볼래요.", "(Ad) Let me check the map first.", check_map, ad=True),
                    Option("혼자 갈게요.", "I'll go by myself.", go_alone)])
    e.off()
    e.tell("등대 안은 둥글고, 계단은 끝없이 위로 이어졌다.",
           "Inside, the lighthouse was round, and the stairs spiralled up forever.",
           bg=("bg_lighthouse_top", 4, 1.0), bgm="GENERAL", sfx="WALK_STEP")
    e.show("il_lamp", eff=1, dur=0.8)
    e.tell("커다란 렌즈가 오후의 햇빛을 모아 반짝였다.", "The great lens gathered the afternoon sun and sparkled.",
           bg=("bg_lighthouse_top", 8, 1.0, 1.6))
    e.hide()
    e.on(DOYUN, body=0, face=0, pos=1)
    e.say(DOYUN, "전구도, 톱니도, 배터리도 멀쩡해요. 꺼질 이유가 없어요.",
          "The bulb, the gears, the battery… all fine. There's no reason for it to go out.",
          bg=("bg_lighthouse_top", 9, 1.0))
    e.say(ME, "그럼 다행이지만… 오늘 밤은 저도 여기 있을게요.", "That's a relief, but… I'll stay here tonight anyway.",
          face=0, body=0)
    e.say(DOYUN, "…네. 차라도 끓일게요.", "…Okay. I'll make some tea.", face=5, body=0, emo=6)
    e.off()
    e.tell("해가 지고, 등대의 불이 바다를 쓸기 시작했다.", "The sun set, and the light began to sweep the sea.",
           bg=("bg_lighthouse_ext", 3, 1.0), bgm="ROMANCE_MOOD")
    e.tell("한 바퀴, 두 바퀴… 그리고 자정.", "One sweep, two sweeps… and then midnight.",
           bg=("bg_lighthouse_ext", 10, 2.0, 2))
    e.tell("툭.", "Click.", bg=("bg_lighthouse_ext", 12, 0.6, 5), bgm="1", sfx="SWING", vib=1, box=0)
    e.tell("", "", bg=("bg_black", 2, 0.3))
    e.on(DOYUN, body=2, face=4, pos=0)
    e.say(DOYUN, "[b]불이…![/b] 말도 안 돼!", "[b]The light…![/b] That's impossible!", emo=4, bgm="CRISIS")
    e.say(DOYUN, "배들이 들어오는 시간이에요. 비상등을 켜야 해요!", "The boats are coming in. I need the backup lamp!",
          emo=2)
    e.off()
    e.tell("도윤이 비상등을 켜자, 희미한 빛이 다시 바다로 뻗어 나갔다.",
           "Doyun switched on the backup lamp, and a faint beam reached out over the sea again.",
           bg=("bg_lighthouse_ext", 11, 2.0, 2), sfx="SWING")
    e.on(DOYUN, body=2, face=2, pos=0)
    e.say(DOYUN, "…편지가 맞았어요. 누군가 이 일을 미리 알고 있었던 거예요.",
          "…The letter was right. Someone knew this would happen.")
    e.say(ME, "보낸 사람을 찾아야 해요. 다음 편지가 오기 전에.", "We have to find the sender. Before the next letter comes.")
    e.off()
    e.tell("그날 밤, 등대의 불이 처음으로 꺼졌다. 그리고 내 우체국에는 세 번째 편지가 와 있었다.",
           "That night, the lighthouse went dark for the first time. And a third letter was waiting at my post office.",
           bg=("bg_postoffice_night", 4, 1.0), bgm="1", box=2)
    return e


def main_02():
    e = Episode(102, "EP_MAIN_02")
    e.show("il_letter", eff=17, dur=0.8)
    e.say(SENDER, "[i]바람이 바뀌면, 폭풍이 마을의 문을 두드릴 거예요.[/i]",
          "[i]When the wind turns, a storm will knock on the town's door.[/i]", box=0,
          bg=("bg_postoffice_day", 2, 1.0), bgm="GENERAL", sfx="PAPER")
    e.hide()
    e.on(ME, body=0, face=0, pos=0)
    e.say(ME, "폭풍이라니. 글씨에 뭔가 단서가 있을지도 몰라.", "A storm. Maybe the handwriting holds a clue.")
    e.say(ME, "마을 도서관이라면 옛 편지나 기록이 남아 있겠지.", "The town library might have old letters and records.")
    e.off()
    e.tell("도서관은 조용했고, 먼지 속에서 햇빛이 춤추고 있었다.",
           "The library was quiet, and sunlight danced in the dust.", bg=("bg_library", 4, 1.0), bgm="EDEN",
           sfx="DOOR_SLOW")
    e.on(HARAM, body=0, face=0, pos=2, eff=2)
    e.say(HARAM, "어서 오세요. …아, 새 우체국장님이시군요. 유하람입니다. 여기 사서예요.",
          "Welcome. …Ah, you must be the new postmaster. I'm Yu Haram, the librarian here.")
    e.say(ME, "이 편지 글씨, 혹시 본 적 있어요?", "Have you ever seen this handwriting?")
    e.say(HARAM, "…흥미롭네요. 필체가 반듯한데, 받침을 쓰는 버릇이 오래된 사람 같아요.",
          "…Interesting. Neat hand, but the way the strokes end feels old-fashioned.", face=4, body=2, emo=5)
    e.say(HARAM, "예전 우편 기록과 비교해 볼게요. 시간이 좀 걸리겠지만.",
          "I'll compare it with the old postal records. It'll take some time, though.", face=1, body=1)
    e.off()
    e.tell("도서관을 나서자 하늘이 낮게 내려앉아 있었다.", "When I left the library, the sky hung low.",
           bg=("bg_street_evening", 2, 1.0), bgm="GENERAL_ALT", sfx="WIND")
    e.on(IAN, body=2, face=4, pos=0, eff=2)
    e.say(IAN, "우체국장님! 비 오겠어요. 우산 없죠?", "Postmaster! It's going to rain. No umbrella, right?", emo=2)
    e.say(IAN, "어떡할래요? 제 우산 같이 쓸래요? 아니면…", "What'll it be? Share my umbrella? Or…")

    def share_umbrella(e):
        e.say(IAN, "헤헤, 좋아요! 어깨 젖으면 안 되니까 이쪽으로 더 와요.",
              "Heh, great! Come closer so your shoulder doesn't get wet.", face=5, body=0, emo=1,
              fx=("fx_heart", 13, 0.8, 1.2))
        e.say(ME, "(…생각보다 우산이 작네.)", "(…The umbrella's smaller than I thought.)", face=5, body=0, chip=1)

    def borrow_map(e):
        e.off()
        e.on(HARAM, body=1, face=1, pos=1, eff=2)
        e.say(HARAM, "잠깐만요. 이거 가져가세요. 할머님이 만드신 마을 날씨 지도예요.",
              "Wait a moment. Take this. Your grandmother made this weather map of the town.")
        e.say(HARAM, "바람이 어디서 불어올지 알면 길을 잃지 않을 거예요.",
              "If you know where the wind comes from, you won't lose your way.")

    def run_home(e):
        e.say(IAN, "그럼 뛰어요! 하나, 둘, 셋!", "Then run! One, two, three!", face=1, body=1, sfx="RUN")

    e.choice(1021, [Option("이안의 우산을 같이 쓴다", "Share Ian's umbrella", share_umbrella, pay=(200, 5),
                           reward=[reward_favor(IAN, 15)]),
                    Option("하람에게 받은 날씨 지도를 펼친다", "Unfold Haram's weather map", borrow_map, pay=(211, 1),
                           reward=[reward_item(201, 1)]),
                    Option("그냥 우체국까지 뛴다", "Just run to the post office", run_home)])
    e.off()
    e.tell("빗방울이 굵어지더니, 순식간에 폭풍이 몰아쳤다.", "The raindrops grew heavy, and in a moment the storm hit.",
           bg=("bg_harbor_storm", 2, 0.8), bgm="CRISIS", sfx="WIND", fx=("fx_rain", 2, 1.0))
    e.tell("번쩍!", "Flash!", bg=("bg_harbor_storm", 5, -1), fx=("fx_white", 7, 0.4), sfx="EXPLODE", vib=1, box=0)
    e.tell("천둥에 땅이 울렸다. 세상이 빙글 도는 것 같았다.", "Thunder shook the ground. The world seemed to spin.",
           bg=("bg_harbor_storm", 13, -1), fx=("fx_black", 21, -1))
    e.tell("", "", bg=("bg_harbor_storm", 14, 0))
    e.tell("", "", bg=("bg_harbor_storm", 15, 0.3), fx=("fx_rain", 2, 0.5))
    e.tell("그때, 빗속의 항구 끝에 누군가 서 있었다.", "Then I saw someone standing at the end of the rainy pier.",
           fx=("fx_rain", 0, 0), bgm="1")
    e.on(SENDER, body=0, face=92, pos=0, eff=2, dur=1.5, silent=True)
    e.say(SENDER, "…아직은 때가 아니에요.", "…It isn't time yet.", bgm="SOI", fx=("fx_rain", 0, 0))
    e.say(ME, "잠깐만요! 당신이 편지를 보낸 사람이죠?", "Wait! You're the one sending the letters, aren't you?",
          fx=("fx_rain", 0, 0), chip=1)
    e.say(SENDER, "다음 폭풍 밤에, 바다를 봐 주세요.", "On the night of the next storm, please watch the sea.", eff=1,
          cdur=1.5, fx=("fx_rain", 0, 0))
    e.off()
    e.tell("번개가 한 번 더 치고 나자, 그 사람은 사라지고 없었다.",
           "After one more flash of lightning, the figure was gone.", fx=("fx_white", 5, 0.6), sfx="EXPLODE")
    e.tell("흠뻑 젖은 채 우체국으로 돌아오니, 편지 한 통이 또 기다리고 있었다.",
           "Soaked through, I got back to the post office to find another letter waiting.",
           bg=("bg_postoffice_night", 4, 1.0), sfx="DOOR_SLOW")
    e.show("il_letter", eff=4, dur=1.0)
    e.say(SENDER, "[i]내일 밤, 태오의 배가 폭풍 속에 있을 거예요. 불빛이 길이 되어 줄 거예요.[/i]",
          "[i]Tomorrow night, Taeo's ship will be caught in the storm. A light will guide the way.[/i]", box=0,
          bgm="1")
    e.hide()
    e.tell("나는 편지를 꼭 쥐었다. 이번에는, 미리 막을 수 있을지도 모른다.",
           "I clutched the letter. This time, maybe I could stop it in time.", box=2, sfx="1")
    return e


def episodes():
    return [prologue(), main_01(), main_02()]
