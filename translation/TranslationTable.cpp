#include "translation/TranslationTable.h"

#include "translation/Cp1252.h"

namespace velthane {
namespace {

// The game shows the same text at levels 5 and 9.
constexpr std::string_view kLevelFiveAndNine =
    cp1252<"Todo lo que haces te resulta un poco más fácil, más instintivo, más satisfactorio. Es como si de repente hubieras desarrollado unos sentidos y unos instintos agudos.">;

constexpr TranslationRow kRows[] = {
    {"Question 1", "Question",
     cp1252<"Un día despejado te topas con un animal extraño que tiene una pata atrapada en el cepo de un cazador. A juzgar por la sangre que pierde, no sobrevivirá mucho tiempo.">},
    {"Question 1", "AnswerOne",
     cp1252<"¿Desenvainas tu daga y, por compasión, acabas con su vida de una sola estocada?">},
    {"Question 1", "AnswerTwo",
     cp1252<"¿Usas hierbas de tu zurrón para dormirlo?">},
    {"Question 1", "AnswerThree",
     cp1252<"¿Dejas que los acontecimientos sigan su curso natural y aprovechas la ocasión para estudiar a ese extraño animal, que nunca habías visto?">},

    {"Question 2", "Question",
     cp1252<"Una tarde de verano, tu padre te deja elegir entre varias tareas.">},
    {"Question 2", "AnswerOne",
     cp1252<"¿Trabajas con él en la fragua, fundiendo hierro para un arado nuevo?">},
    {"Question 2", "AnswerTwo",
     cp1252<"¿Recoges hierbas para tu madre, que está preparando la cena?">},
    {"Question 2", "AnswerThree",
     cp1252<"¿Vas al arroyo a pescar con red y sedal?">},

    {"Question 3", "Question",
     cp1252<"Tu primo te ha puesto un apodo muy embarazoso y, lo que es peor, le gusta llamarte así delante de tus amigos. Le has pedido que pare, pero a él le divierte mucho ver cómo te sonrojas.">},
    {"Question 3", "AnswerOne",
     cp1252<"Le das una paliza a tu primo y le adviertes que, si vuelve a llamarte por ese apodo, la próxima vez le irá mucho peor.">},
    {"Question 3", "AnswerTwo",
     cp1252<"Te inventas una historia que convierte tu apodo en un motivo de orgullo en lugar de algo humillante.">},
    {"Question 3", "AnswerThree",
     cp1252<"Le buscas un apodo aún más embarazoso y se lo repites sin descanso hasta que aprenda la lección.">},

    {"Question 4", "Question",
     cp1252<"En la taberna del pueblo hay una acalorada discusión sobre un grupo de personas a las que llaman 'Telépatas'. Algunos reyes de las Ciudades-Estado los han contratado. Se rumorea que estos Telépatas leen la mente de las personas y le cuentan a su señor si un súbdito le está diciendo la verdad o no.">},
    {"Question 4", "AnswerOne",
     cp1252<"Es una práctica terrible. Los pensamientos de una persona son solo suyos y nadie, ni siquiera un rey, tiene derecho a invadir así la mente de otro ser humano.">},
    {"Question 4", "AnswerTwo",
     cp1252<"Los súbditos leales al rey no tienen nada que temer de un Telépata. Es importante contar con un modo de descubrir a asesinos y espías antes de que sea demasiado tarde.">},
    {"Question 4", "AnswerThree",
     cp1252<"En estos tiempos es un mal necesario. Aunque la idea no te guste del todo, un Telépata podría tener sus ventajas en época de guerra o para demostrar la inocencia de alguien acusado de un crimen.">},

    {"Question 5", "Question",
     cp1252<"Tu madre te manda al mercado con una lista de cosas que comprar. Al terminar te das cuenta de que un tendero, al cobrarte uno de los artículos, se equivocó con el cambio y te devolvió dinero de más.">},
    {"Question 5", "AnswerOne",
     cp1252<"¿Vuelves a la tienda y le devuelves al tendero el dinero que tanto le cuesta ganar, explicándole el error?">},
    {"Question 5", "AnswerTwo",
     cp1252<"¿Decides darle un buen uso al dinero de más y comprar cosas que ayuden a tu familia?">},
    {"Question 5", "AnswerThree",
     cp1252<"¿Te guardas el dinero de más, sabiendo que, de todos modos, los tenderos suelen cobrar de más a sus clientes?">},

    {"Question 6", "Question",
     cp1252<"Estando en el mercado, ves que un ladrón le corta la bolsa a un noble. En ese mismo instante, el noble se da cuenta y llama a los guardias de la ciudad. Con las prisas por escapar, el ladrón deja caer la bolsa cerca de ti. Para tu gran sorpresa, nadie parece reparar en la bolsa de monedas que ha quedado a tus pies.">},
    {"Question 6", "AnswerOne",
     cp1252<"¿Recoges la bolsa y avisas a los guardias, sabiendo que lo único honrado es devolver el dinero a su legítimo dueño?">},
    {"Question 6", "AnswerTwo",
     cp1252<"¿Dejas la bolsa donde está, sabiendo que es mejor no meterse en líos?">},
    {"Question 6", "AnswerThree",
     cp1252<"¿Recoges la bolsa y te la guardas, sabiendo que ese dinero caído del cielo ayudará a tu familia en tiempos difíciles?">},

    {"Question 7", "Question",
     cp1252<"Tu padre te encarga una tarea que detestas: limpiar los establos. De camino, con la horca en la mano, te encuentras con tu amigo de la granja vecina. Se ofrece a hacerlo por ti a cambio de que algún día le devuelvas un favor de su elección.">},
    {"Question 7", "AnswerOne",
     cp1252<"¿Rechazas su oferta, sabiendo que tu padre espera que hagas tú el trabajo y que es mejor no tener deudas?">},
    {"Question 7", "AnswerTwo",
     cp1252<"¿Le pides que te ayude, sabiendo que entre dos se termina antes, y aceptas ayudarle en el futuro con una tarea de su elección?">},
    {"Question 7", "AnswerThree",
     cp1252<"¿Aceptas su oferta, pensando que mientras los establos queden limpios no importa quién los limpie?">},

    {"Question 8", "Question",
     cp1252<"Tu madre te pide que la ayudes a arreglar la estufa. Mientras trabajas, un tubo muy caliente se suelta de sus anclajes y cae hacia ella.">},
    {"Question 8", "AnswerOne",
     cp1252<"¿Te pones entre el tubo y tu madre?">},
    {"Question 8", "AnswerTwo",
     cp1252<"¿Agarras el tubo caliente e intentas apartarlo?">},
    {"Question 8", "AnswerThree",
     cp1252<"¿Apartas a tu madre de un empujón para que el tubo no le caiga encima?">},

    {"Question 9", "Question",
     cp1252<"Estás en el pueblo y el panadero te regala un bollo dulce. Con gran alegría, te metes en un callejón para disfrutarlo, pero te cierra el paso una pandilla de tres chicos de tu edad. El cabecilla te exige el bollo. Si no se lo das, él y su pandilla te darán una paliza y te lo quitarán igualmente.">},
    {"Question 9", "AnswerOne",
     cp1252<"¿Tiras el bollo al suelo, lo pisas y te preparas para la pelea?">},
    {"Question 9", "AnswerTwo",
     cp1252<"¿Le das el bollo sin rechistar, sabiendo que esta misma tarde estarás con todos tus amigos y podrás ir a quitarle lo que te debe?">},
    {"Question 9", "AnswerThree",
     cp1252<"¿Finges que vas a darle el bollo, pero en el último momento lo lanzas al aire con la esperanza de que se distraigan lo suficiente para que puedas golpear al cabecilla?">},

    {"Question 10", "Question",
     cp1252<"Al entrar en el pueblo ves a un hombre muy bien vestido que huye de una multitud. Te pide ayuda a gritos. La gente que lo persigue parece muy enfadada.">},
    {"Question 10", "AnswerOne",
     cp1252<"¿Corres a ayudar a la gente del pueblo de inmediato, aunque no sepas bien qué ha pasado?">},
    {"Question 10", "AnswerTwo",
     cp1252<"¿Te apartas y dejas pasar al hombre y a la turba, pensando que probablemente sea mejor no meterse?">},
    {"Question 10", "AnswerThree",
     cp1252<"¿Corres a ayudar al hombre de inmediato, aunque no sepas bien qué ha pasado?">},

    {"Level Up", "Level2",
     cp1252<"Te das cuenta de que toda tu vida has ido a la deriva, como si vivieras en un sueño. De pronto, al enfrentarte a las pruebas de estos últimos días, has despertado.">},
    {"Level Up", "Level3",
     cp1252<"Te das cuenta de que empiezas a descubrir el secreto del éxito. Solo es cuestión de concentración.">},
    {"Level Up", "Level4",
     cp1252<"De repente, todo te parece muy evidente. Solo tienes que concentrarte. Toda la energía y todo el tiempo que has malgastado... es un pecado. Pero sin la experiencia que has ganado, arriesgándote y asumiendo tus fracasos, ¿cómo podrías haberlo entendido?">},
    {"Level Up", "Level5", kLevelFiveAndNine},
    {"Level Up", "Level6",
     cp1252<"Sientes que tu mente está más despierta, más abierta a nuevas ideas. Has aprendido mucho sobre Morrowind. Cuesta creer lo ignorante que eras, pero ahora te queda muchísimo más por aprender.">},
    {"Level Up", "Level7",
     cp1252<"Decides seguir esforzándote. Quizá haya en ti más de lo que creías.">},
    {"Level Up", "Level8",
     cp1252<"El secreto parece ser el trabajo duro, sí, pero también una especie de pasión ciega, una inspiración.">},
    {"Level Up", "Level9", kLevelFiveAndNine},
    {"Level Up", "Level10",
     cp1252<"Hoy te has despertado con un nuevo propósito. Ya no temes al fracaso. El fracaso no es más que una oportunidad de aprender algo nuevo.">},
    {"Level Up", "Level11",
     cp1252<"Tener cabeza no viene mal. Y un poco de suerte de vez en cuando se agradece. Pero la clave está en la paciencia y el trabajo duro. Y cuando da sus frutos, ¡es GENIAL!">},
    {"Level Up", "Level12",
     cp1252<"No puedes creer lo fácil que es. Solo tienes que perder... un poco la cabeza. Y entonces, de repente, todo cobra sentido y todo lo que tocas se convierte en oro.">},
    {"Level Up", "Level13",
     cp1252<"Es lo más asombroso del mundo. Ayer era difícil y hoy es fácil. Basta una buena noche de sueño para que lo que ayer era un misterio hoy lo domines.">},
    {"Level Up", "Level14",
     cp1252<"Hoy te despiertas con energía e ideas de sobra, y sabes, de algún modo, que durante la noche todo ha cambiado. ¡Qué diferencia puede marcar un día!">},
    {"Level Up", "Level15",
     cp1252<"Hoy te has dado cuenta de repente de la vida que has llevado, del castigo que ha sufrido tu cuerpo. El cuerpo tiene sus límites, y quizá ya los hayas alcanzado. Te habías preguntado qué se siente al envejecer. Pues bien, ahora ya lo sabes.">},
    {"Level Up", "Level16",
     cp1252<"Te has esforzado demasiado, has pensado demasiado. Relájate. Confía en tu instinto. Sé como eres. Ocúpate de las cosas pequeñas, y las grandes se resolverán solas.">},
    {"Level Up", "Level17",
     cp1252<"La vida no ha terminado. Aún puedes ganar en sabiduría, en astucia, en experiencia o en malicia, pero tu cuerpo y tu alma ya no van a rejuvenecer.">},
    {"Level Up", "Level18",
     cp1252<"Ahora el reto es mantenerte en la cima tanto tiempo como puedas. Quizá hoy tengas tanta fuerza como cualquier mortal que haya pisado la tierra, pero siempre hay alguien más joven, un nuevo rival.">},
    {"Level Up", "Level19",
     cp1252<"Tienes un talento enorme. Quizá nadie te iguale. Y por eso cuesta tanto mejorar. Pero sigues intentándolo, porque así eres.">},
    {"Level Up", "Level20",
     cp1252<"Nunca serás mejor de lo que eres hoy. Si tienes suerte, y con un esfuerzo sobrehumano, podrás evitar retroceder durante un tiempo. Pero tarde o temprano perderás el paso, te saltarás un compás o se te escapará un detalle, y habrás desaparecido para siempre.">},
    {"Level Up", "Default",
     cp1252<"Los frutos del trabajo duro y la dedicación siempre parecen suerte a ojos de los ingenuos. Pero tú sabes que te has ganado cada gramo de tu éxito.">},
};

static_assert(std::size(kRows) == 60);

}  // namespace

std::span<const TranslationRow> TranslationTable() { return kRows; }

}  // namespace velthane
